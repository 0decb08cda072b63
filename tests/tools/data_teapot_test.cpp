// The teapot of data/, read by the program's own 3DS reader: its material and texture, the
// welding of its patches checked against the patch data it was made from, the winding of its
// faces, its pose and size, and texture coordinates without a seam.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "models/model_3ds.h"
#include "tests/tools/data_fixture.h"
#include "tools/writers/file_bytes.h"

namespace {

// Parent links over integers, for counting connected pieces.
class Pieces {
  public:
    int find(int a) {
        if (!parent.count(a)) parent[a] = a;
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    void join(int a, int b) { parent[find(a)] = find(b); }
    int count() {
        std::set<int> roots;
        for (const auto& [a, p] : parent) roots.insert(find(a));
        return static_cast<int>(roots.size());
    }

  private:
    std::map<int, int> parent;
};

// What the patch file says about the teapot's surface, found from the control points alone:
// a border of a patch (an outer row or column of its 4 x 4 control points) is pinched when
// its four points coincide, shared when another patch has the same border (in either order),
// and open otherwise.
struct PatchTopology {
    int openBorders = 0;
    int openLoops = 0;  // the open borders joined end to end into closed curves
    int pieces = 0;     // patches connected through shared borders
};

PatchTopology readPatchTopology(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFileBytes(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    int count = 0;
    in >> count;
    using Point = std::array<double, 3>;
    using Border = std::array<Point, 4>;
    std::vector<std::array<Border, 4>> borders(count);
    for (int p = 0; p < count; ++p) {
        int degreeU, degreeV;
        in >> degreeU >> degreeV;
        std::array<Point, 16> net;
        for (Point& point : net) in >> point[0] >> point[1] >> point[2];
        for (int k = 0; k < 4; ++k) {
            borders[p][0][k] = net[k];          // first row
            borders[p][1][k] = net[12 + k];     // last row
            borders[p][2][k] = net[4 * k];      // first column
            borders[p][3][k] = net[4 * k + 3];  // last column
        }
    }
    auto reversed = [](Border b) {
        std::reverse(b.begin(), b.end());
        return b;
    };
    PatchTopology topology;
    Pieces patches;
    Pieces ends;  // open borders' end points, numbered in order of appearance
    std::map<Point, int> endNumber;
    auto endOf = [&](const Point& p) {
        auto [it, added] = endNumber.emplace(p, static_cast<int>(endNumber.size()));
        return it->second;
    };
    for (int p = 0; p < count; ++p) {
        patches.find(p);
        for (const Border& border : borders[p]) {
            if (std::all_of(border.begin(), border.end(),
                            [&](const Point& q) { return q == border[0]; }))
                continue;
            bool shared = false;
            for (int other = 0; other < count; ++other)
                for (const Border& b : borders[other])
                    if (other != p && (b == border || b == reversed(border))) {
                        shared = true;
                        patches.join(p, other);
                    }
            if (shared) continue;
            ++topology.openBorders;
            ends.join(endOf(border[0]), endOf(border[3]));
        }
    }
    topology.openLoops = ends.count();
    topology.pieces = patches.count();
    return topology;
}

struct MeshTopology {
    int usedVertices = 0;
    int edges = 0;
    int faces = 0;
    int overusedEdges = 0;            // edges of more than two triangles
    int sameWayEdges = 0;             // shared edges both triangles run the same way
    int borderEdges = 0;              // edges of one triangle only
    int borderLoops = 0;              // border edges joined end to end
    int branchingBorderVertices = 0;  // border vertices with other than two border edges
    int pieces = 0;
};

MeshTopology meshTopology(const MeshObject& mesh) {
    MeshTopology t;
    std::map<std::pair<int, int>, int> directed;
    std::set<int> used;
    for (const MeshFace& face : mesh.faces) {
        for (int k = 0; k < 3; ++k) {
            ++directed[{face.indices[k], face.indices[(k + 1) % 3]}];
            used.insert(face.indices[k]);
        }
    }
    t.faces = static_cast<int>(mesh.faces.size());
    t.usedVertices = static_cast<int>(used.size());
    Pieces pieces;
    Pieces loops;
    std::map<int, int> borderEdgesAt;
    for (const auto& [edge, count] : directed) {
        auto [a, b] = edge;
        pieces.join(a, b);
        auto back = directed.find({b, a});
        int backCount = back == directed.end() ? 0 : back->second;
        if (a > b && backCount > 0) continue;  // counted from the other side
        ++t.edges;
        if (count + backCount > 2) ++t.overusedEdges;
        if (count > 1) ++t.sameWayEdges;
        if (count + backCount == 1) {
            ++t.borderEdges;
            loops.join(a, b);
            ++borderEdgesAt[a];
            ++borderEdgesAt[b];
        }
    }
    for (const auto& [vertex, n] : borderEdgesAt)
        if (n != 2) ++t.branchingBorderVertices;
    t.borderLoops = loops.count();
    t.pieces = pieces.count();
    return t;
}

class ShippedTeapot : public ShippedDataTest {
  protected:
    void SetUp() override {
        ShippedDataTest::SetUp();
        teapot = std::make_unique<Model3ds>("data/teapot.3ds");
        ASSERT_EQ(teapot->objectCount, 1);
    }
    const MeshObject& mesh() const { return teapot->objects[0]; }

    std::unique_ptr<Model3ds> teapot;
};

TEST_F(ShippedTeapot, OneTexturedObjectWithItsPorcelainMaterialWithinTheReadersLimits) {
    EXPECT_EQ(loadFailed, 0);
    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(teapot->materialCount, 1);
    const MaterialInfo& material = teapot->materials[0];
    EXPECT_STREQ(material.name, "porcelain");
    EXPECT_STREQ(material.textureFile, "porcelain.jpg");
    EXPECT_GT(material.colour[0] + material.colour[1] + material.colour[2], 0);
    EXPECT_NE(teapot->textures[0], 0u);
    EXPECT_EQ(mesh().materialIndex, 0);
    EXPECT_EQ(mesh().textured, 1);
    EXPECT_GT(mesh().faceCount, 1000);
    EXPECT_LE(mesh().vertexCount, 65535);
    EXPECT_LE(mesh().faceCount, 65535);
    EXPECT_EQ(mesh().texCoordCount, mesh().vertexCount);
}

TEST_F(ShippedTeapot, WeldedAlongEverySharedPatchBorderAndOpenAlongTheOthers) {
    PatchTopology patches = readPatchTopology("tools/generators/teapot.bpt");
    ASSERT_GT(patches.openBorders, 0);
    MeshTopology t = meshTopology(mesh());
    EXPECT_EQ(t.overusedEdges, 0);
    EXPECT_EQ(t.branchingBorderVertices, 0);
    // The open borders of the patches (the rim, the lid's edge, the ends of the handle and
    // the spout) are the mesh's only borders, each cut into the same number of edges; a seam
    // left unwelded would add borders, a border closed over would remove one.
    EXPECT_EQ(t.borderLoops, patches.openLoops);
    EXPECT_EQ(t.borderEdges % patches.openBorders, 0);
    EXPECT_EQ(t.pieces, patches.pieces);
    // Each piece is a sphere with holes: Euler's formula then holds with two per piece less
    // one per hole, which fails for any vertex that was not welded to its twins.
    EXPECT_EQ(t.usedVertices - t.edges + t.faces, 2 * patches.pieces - patches.openLoops);
    EXPECT_EQ(t.usedVertices, mesh().vertexCount);
}

TEST_F(ShippedTeapot, FacesAreWoundAlikeAndLookOutward) {
    EXPECT_EQ(meshTopology(mesh()).sameWayEdges, 0);
    // The stored normals (smoothed over each vertex's faces) point away from the pot's
    // vertical axis wherever the body is at its widest.
    float widest = 0.0f;
    for (const Vector3& v : mesh().vertices) widest = std::max(widest, std::hypot(v.x, v.z));
    int checked = 0;
    for (int i = 0; i < mesh().vertexCount; ++i) {
        const Vector3& v = mesh().vertices[i];
        const Vector3& n = mesh().normals[i];
        float radius = std::hypot(v.x, v.z);
        if (std::abs(v.z) > 0.9f * radius && radius > 0.5f * widest) {
            // On the front and back, away from the handle and the spout.
            EXPECT_GT(n.x * v.x + n.z * v.z, 0.0f) << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

TEST_F(ShippedTeapot, StandsUprightAlongYAndFitsTheModelSlot) {
    constexpr float slotReach = 3.2f;
    const std::vector<Vector3>& v = mesh().vertices;
    auto top = std::max_element(v.begin(), v.end(), [](Vector3 a, Vector3 b) { return a.y < b.y; });
    // The knob of the lid is the highest point, on the axis of the body (whose middle is
    // off the origin by the spout's reach beyond the handle's).
    Vector3 low = v[0], high = v[0];
    for (const Vector3& p : v) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        EXPECT_LE(length(p), slotReach);
    }
    EXPECT_LT(std::abs(top->z), 0.01f);
    EXPECT_LT(std::abs(top->x), 0.3f);
    // Spout and handle along x, the body round in x and z, lower than it is long.
    EXPECT_GT(high.x - low.x, 1.3f * (high.z - low.z));
    EXPECT_LT(high.y - low.y, high.x - low.x);
    EXPECT_NEAR(low.z + high.z, 0.0f, 0.01f);
    EXPECT_NEAR(low.y + high.y, 0.0f, 0.01f);
}

TEST_F(ShippedTeapot, TextureCoordinatesLieOnTheImageAndRunWithoutASeam) {
    for (const Vector2& c : mesh().texCoords) {
        EXPECT_GE(c.u, 0.0f);
        EXPECT_LE(c.u, 1.0f);
        EXPECT_GE(c.v, 0.0f);
        EXPECT_LE(c.v, 1.0f);
    }
    // A seam would show as triangles that span most of the image; here neighbouring
    // vertices have neighbouring coordinates.
    float widestStep = 0.0f;
    for (const MeshFace& face : mesh().faces)
        for (int k = 0; k < 3; ++k) {
            const Vector2& a = mesh().texCoords[face.indices[k]];
            const Vector2& b = mesh().texCoords[face.indices[(k + 1) % 3]];
            widestStep = std::max({widestStep, std::abs(a.u - b.u), std::abs(a.v - b.v)});
        }
    EXPECT_LT(widestStep, 0.1f);
}

}  // namespace
