// The DXF models of data/, read by the program's own DXF reader: the five solids and the room,
// their layers and layer textures, closed surfaces facing the right way, and the sizes that
// fit the model slot and the start pose.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gfx/texture_loader.h"
#include "models/dxf_model.h"
#include "tests/tools/data_fixture.h"

namespace {

struct LayerExpectation {
    std::string name;  // as the reader leaves it, "_" turned into "."
    unsigned faces;
    bool textured;
};

struct SolidCase {
    const char* path;
    std::vector<LayerExpectation> layers;  // slot 0 onwards
};

const SolidCase solids[] = {
    {"data/6kriz.dxf", {{"mosaic.bmp", 24, true}, {"enamel.jpg", 6, true}}},
    {"data/Tetrahedron_4.dxf", {{"marble.jpg", 4, true}}},
    {"data/Hexahedron_6.dxf", {{"wood.bmp", 6, true}}},
    {"data/Octahedron_8.dxf", {{"gilding.jpg", 4, true}, {"plain", 4, false}}},
    {"data/Icosahedron_20.dxf", {{"lapis.bmp", 20, true}}},
};

std::vector<DxfFace> allFaces(const DxfModel& model) {
    std::vector<DxfFace> faces;
    for (const DxfLayer& layer : model.layers)
        faces.insert(faces.end(), layer.faces.begin(), layer.faces.end());
    return faces;
}

Vector3 centroid(const DxfFace& face) {
    // A triangle repeats its third corner; its centre is that of the three.
    bool triangle = keyOf(face.corners[2]) == keyOf(face.corners[3]);
    int n = triangle ? 3 : 4;
    Vector3 sum;
    for (int k = 0; k < n; ++k) sum = sum + face.corners[k];
    return sum * (1.0f / n);
}

bool closedAndConsistent(const std::vector<DxfFace>& faces) {
    EdgeCount<PointKey> edges;
    for (const DxfFace& face : faces)
        for (int k = 0; k < 4; ++k) {
            PointKey from = keyOf(face.corners[k]);
            PointKey to = keyOf(face.corners[(k + 1) % 4]);
            if (from != to) edges.add(from, to);
        }
    return edges.closedAndConsistent();
}

// The mean of the distinct corners.
Vector3 centreOfCorners(const std::vector<DxfFace>& faces) {
    std::map<PointKey, Vector3> corners;
    for (const DxfFace& face : faces)
        for (const Vector3& p : face.corners) corners[keyOf(p)] = p;
    Vector3 sum;
    for (const auto& [key, p] : corners) sum = sum + p;
    return sum * (1.0f / corners.size());
}

struct Box {
    Vector3 low{1e9f, 1e9f, 1e9f};
    Vector3 high{-1e9f, -1e9f, -1e9f};
};

Box boundsOf(const std::vector<DxfFace>& faces) {
    Box box;
    for (const DxfFace& face : faces)
        for (const Vector3& p : face.corners) {
            box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y),
                       std::min(box.low.z, p.z)};
            box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y),
                        std::max(box.high.z, p.z)};
        }
    return box;
}

// How far from the image's centre the rose window's glass reaches, as a fraction of the
// image's half-size: the farthest pixel that is not black.
float roseWindowReach() {
    std::unique_ptr<TextureImage> image = readBmpImage("data/stained.bmp");
    if (!image) return 0.0f;
    float half = image->width / 2.0f;
    float reach = 0.0f;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = &image->pixels[(y * image->width + x) * 3];
            if (std::max({p[0], p[1], p[2]}) > 8)
                reach = std::max(reach, std::hypot(x + 0.5f - half, y + 0.5f - half) / half);
        }
    return reach;
}

class ShippedSolids : public ShippedDataTest {};

TEST_F(ShippedSolids, EachSolidHasItsFacesOnItsLayersWithTheirTexturesLoaded) {
    for (const SolidCase& solid : solids) {
        SCOPED_TRACE(solid.path);
        DxfModel model(solid.path);
        EXPECT_EQ(loadFailed, 0);
        for (std::size_t slot = 0; slot < dxfLayerSlots; ++slot) {
            const DxfLayer& layer = model.layers[slot];
            if (slot >= solid.layers.size()) {
                EXPECT_EQ(layer.faceCount, 0u) << "slot " << slot;
                continue;
            }
            const LayerExpectation& expected = solid.layers[slot];
            EXPECT_EQ(layer.name, expected.name);
            EXPECT_EQ(layer.faceCount, expected.faces) << expected.name;
            EXPECT_EQ(layer.flag != 0, expected.textured) << expected.name;
            EXPECT_EQ(layer.texture != 0, expected.textured) << expected.name;
        }
    }
    EXPECT_TRUE(platform.boxes.empty()) << platform.boxes.front().text;
}

TEST_F(ShippedSolids, EverySolidIsClosedFacesOutwardAndFitsTheModelSlot) {
    constexpr float slotReach = 3.2f;  // how far the ring reaches from the origin
    for (const SolidCase& solid : solids) {
        SCOPED_TRACE(solid.path);
        DxfModel model(solid.path);
        std::vector<DxfFace> faces = allFaces(model);
        EXPECT_TRUE(closedAndConsistent(faces));
        for (const DxfFace& face : faces) {
            EXPECT_NEAR(length(face.normal), 1.0f, 1e-4f);
            // Every solid is centred at the origin and star-shaped about it.
            EXPECT_GT(dot(face.normal, centroid(face)), 0.0f);
            for (const Vector3& corner : face.corners) EXPECT_LE(length(corner), slotReach);
        }
        EXPECT_LT(length(centreOfCorners(faces)), 0.01f);
    }
}

TEST_F(ShippedSolids, RoomIsAClosedBoxOfInwardFacesOnItsTexturedLayers) {
    DxfModel room("data/steny.dxf");
    EXPECT_EQ(loadFailed, 0);
    const char* names[] = {"wall.jpg", "floor.bmp", "ceiling.jpg"};
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(room.layers[slot].name, std::string(names[slot]));
        EXPECT_EQ(room.layers[slot].flag, 1);
        EXPECT_NE(room.layers[slot].texture, 0u);
    }
    EXPECT_EQ(room.layers[3].faceCount, 0u);
    EXPECT_TRUE(platform.boxes.empty());

    std::vector<DxfFace> faces = allFaces(room);
    EXPECT_TRUE(closedAndConsistent(faces));
    Box box = boundsOf(faces);
    Vector3 middle = (box.low + box.high) * 0.5f;
    for (const DxfFace& face : faces) EXPECT_GT(dot(face.normal, middle - centroid(face)), 0.0f);

    // Room to walk: the camera's start and the model slot, with a margin, inside the walls.
    auto clearance = [&](Vector3 p) {
        return std::min({p.x - box.low.x, box.high.x - p.x, p.y - box.low.y, box.high.y - p.y,
                         p.z - box.low.z, box.high.z - p.z});
    };
    EXPECT_GT(clearance({0, 0, 14}), 3.0f);
    EXPECT_GT(clearance({0, 0, 0}), 3.2f + 1.5f);
}

TEST_F(ShippedSolids, RoseWindowLandsWholeOnTheFarWallAndTheStartViewShowsItWithAMargin) {
    DxfModel room("data/steny.dxf");
    Box box = boundsOf(allFaces(room));
    // From the start pose the projector stands at z = 8 with a glass distance of 8, so the
    // image spreads 5 / 8 of a unit sideways per unit of depth; the camera at z = 14 sees
    // tan(22.5 degrees) of a unit upwards and 4 / 3 of that sideways.
    float toFarWall = 8.0f - box.low.z;
    float rose = 0.625f * toFarWall * roseWindowReach();
    float seenUp = std::tan(22.5f * 3.14159265f / 180.0f) * (14.0f - box.low.z);
    ASSERT_GT(rose, 0.0f);
    EXPECT_LT(rose, std::min(-box.low.y, box.high.y) - 0.5f);
    EXPECT_LT(rose, std::min(-box.low.x, box.high.x) - 0.5f);
    EXPECT_LT(rose, seenUp - 0.5f);
    EXPECT_GT(rose, 0.6f * seenUp);  // and it fills most of the view
}

}  // namespace
