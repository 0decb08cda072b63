// Fitting models into the model slot (radius 3 around the origin) and reading a model file of
// any kind: every shipped model fits and stays as it is to the bit; a model at another scale
// or far away is moved and scaled into the slot, whatever its kind; the file's contents choose
// the reader before its name does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/load_failed.h"
#include "core/vector_math.h"
#include "models/model_file.h"
#include "models/model_slot.h"
#include "tests/models/model_file_fixture.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/dxf_writer.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

// Every point of a model, in its own order.
std::vector<Vector3> pointsOf(const Model3ds& model) {
    // Points are appended object by object, each object's vertices in stored order, so two calls
    // on an unchanged model give lists that can be compared index by index.
    std::vector<Vector3> points;
    for (const MeshObject& object : model.objects)
        points.insert(points.end(), object.vertices.begin(), object.vertices.end());
    return points;
}

std::vector<Vector3> pointsOf(const DxfModel& model) {
    std::vector<Vector3> points;
    // A corner shared by several faces is listed once for each of them, and a triangle's repeated
    // fourth corner is listed too. Neither changes a bounding box or a farthest distance.
    for (const DxfLayer& layer : model.layers)
        for (const DxfFace& face : layer.faces)
            points.insert(points.end(), face.corners.begin(), face.corners.end());
    return points;
}

std::vector<Vector3> pointsOf(const ObjModel& model) {
    std::vector<Vector3> points;
    for (const ObjPart& part : model.parts)
        points.insert(points.end(), part.positions.begin(), part.positions.end());
    return points;
}

std::vector<Vector3> pointsOf(const ModelFile& file) {
    // The visitor dereferences whichever pointer the variant holds, and overload resolution picks
    // the reader for that model type. A further kind in the variant needs its own pointsOf above,
    // or this line no longer compiles.
    return std::visit([](const auto& model) { return pointsOf(*model); }, file.model);
}

bool sameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    // The sizes are compared first because memcmp reads a.size() elements from both lists.
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different, so even
    // a multiplication by one that flipped a sign would show.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

// The box and the distance answer different questions: low and high tell whether a model is
// centred, farthest whether it stays within a sphere around the origin. A small model far away has
// a small box and a large farthest.
struct Extent {
    Vector3 low, high;
    float farthest = 0;  // from the origin
};

Extent extentOf(const std::vector<Vector3>& points) {
    // Both corners of the box start at the first point, so no artificial huge starting values are
    // needed. An empty list makes at(0) throw std::out_of_range, which fails the test instead of
    // giving a meaningless extent.
    Extent e{points.at(0), points.at(0)};
    for (const Vector3& p : points) {
        e.low = {std::min(e.low.x, p.x), std::min(e.low.y, p.y), std::min(e.low.z, p.z)};
        e.high = {std::max(e.high.x, p.x), std::max(e.high.y, p.y), std::max(e.high.z, p.z)};
        e.farthest = std::max(e.farthest, length(p));
    }
    return e;
}

// A cube of the given side around `centre`, as the eight corners and twelve triangles.
std::vector<Vector3> cubeCorners(float side, Vector3 centre) {
    std::vector<Vector3> corners;
    // The three low bits of i choose the sign along x, y and z. For i = 5, binary 101, the corner
    // lies at +x, -y, +z, half a side from the centre along each axis. cubeTriangles relies on
    // this numbering.
    for (int i = 0; i < 8; ++i)
        corners.push_back(centre + Vector3{(i & 1 ? 0.5f : -0.5f) * side,
                                           (i & 2 ? 0.5f : -0.5f) * side,
                                           (i & 4 ? 0.5f : -0.5f) * side});
    return corners;
}

// Zero-based indices into cubeCorners, two triangles a side, counter-clockwise seen from outside.
// For example {0, 2, 1} lies on the low z side, and its edges 0 to 2 and 0 to 1 have a cross
// product pointing to -z.
const std::vector<std::array<std::uint16_t, 3>> cubeTriangles = {
    {0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
    {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};

std::string cubeObj(float side, Vector3 centre) {
    std::string text = "# a cube\n";
    // std::to_string writes six decimals, enough for the smallest cube used here: a side of 0.01
    // gives corners at 0.005000.
    for (const Vector3& c : cubeCorners(side, centre))
        text += "v " + std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z) +
                "\n";
    // OBJ counts vertices from 1, hence the + 1 on each index.
    for (const auto& t : cubeTriangles)
        text += "f " + std::to_string(t[0] + 1) + " " + std::to_string(t[1] + 1) + " " +
                std::to_string(t[2] + 1) + "\n";
    return text;
}

std::string cubeDxf(float side, Vector3 centre) {
    std::vector<Vector3> c = cubeCorners(side, centre);
    std::vector<DxfFaceSpec> faces;
    // A DXF face takes four corners, so a triangle repeats its third one. The shared layer name
    // puts the whole cube into a single layer, which lets a test look at layers[0] alone.
    for (const auto& t : cubeTriangles)
        faces.push_back({"cube", {c[t[0]], c[t[1]], c[t[2]], c[t[2]]}});
    return encodeDxf(faces);
}

std::vector<std::uint8_t> cube3ds(float side, Vector3 centre) {
    // The second argument is the material table, left empty here, so the cube comes without a
    // colour or a texture of its own.
    return encodeModel3ds({{"cube", cubeCorners(side, centre), cubeTriangles, {}, ""}}, {});
}

}  // namespace

// loadFailed is a global that outlives a test, so it is cleared on both sides of each one. The
// context is made before a model is loaded, and glFinish in TearDown runs while the platform
// member still exists.
class ModelSlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loadFailed = 0;
        platform.makeOffscreenContext(8, 8);
    }
    void TearDown() override {
        glFinish();
        loadFailed = 0;
    }

    TestPlatform platform;
};

TEST_F(ModelSlotTest, EveryShippedModelFitsAndStaysAsItIs) {
    Model3ds teapot("data/teapot.3ds");
    // The copy is taken before fitting, because fitIntoModelSlot changes the model it is given. A
    // false result means that it had nothing to move or scale.
    std::vector<Vector3> before = pointsOf(teapot);
    EXPECT_LE(extentOf(before).farthest, modelSlotRadius);
    EXPECT_FALSE(fitIntoModelSlot(teapot));
    EXPECT_TRUE(sameBits(pointsOf(teapot), before));

    for (const char* path : {"data/6kriz.dxf", "data/Tetrahedron_4.dxf", "data/Hexahedron_6.dxf",
                             "data/Octahedron_8.dxf", "data/Icosahedron_20.dxf"}) {
        DxfModel solid(path);
        std::vector<Vector3> corners = pointsOf(solid);
        ASSERT_FALSE(corners.empty()) << path;
        // The solids get a tolerance, 3 * 1.0001 = 3.0003, since a corner meant to lie on the
        // sphere may be rounded to just outside it. Fitting must still leave such a solid alone.
        EXPECT_LE(extentOf(corners).farthest, modelSlotRadius * 1.0001f) << path;
        EXPECT_FALSE(fitIntoModelSlot(solid)) << path;
        EXPECT_TRUE(sameBits(pointsOf(solid), corners)) << path;
    }
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
}

// A model file the user brings fills the slot whatever its size: centred on its bounding
// box's middle, its farthest corner on the slot's sphere. A DXF model draws from arrays made
// after reading, which follow the faces.
TEST_F(ModelSlotTest, AModelFileOfEveryKindFillsTheSlotWhetherSmallerOrLarger) {
    TemporaryDirectory directory("lumevra-slot-");
    std::filesystem::create_directory("data");
    struct Case {
        float side;
        Vector3 centre;
    };
    // Worked example: a side of 100 puts the corners 50 * sqrt(3) = 86.6 from the middle, so the
    // scale is 3 / 86.6 = 0.0346. The cube of side 2 at z = 2.5 reaches sqrt(1 + 1 + 3.5 * 3.5) =
    // 3.77, beyond the radius of 3.
    const Case cases[] = {
        {100, {0, 0, 0}},      // another scale: shrunk to the slot
        {100, {500, -20, 7}},  // and away from the origin
        {1, {250, 0, 0}},      // a unit cube far away: centred and grown
        {2, {0, 0, 2.5f}},     // partly outside: centred and grown
        {0.01f, {0, 0, 0}},    // a hundredth of a unit: grown
        {1e6f, {3e6f, 0, 0}},  // huge
    };
    for (const Case& c : cases) {
        writeFileText("cube.obj", cubeObj(c.side, c.centre));
        writeFileText("cube.dxf", cubeDxf(c.side, c.centre));
        writeFileBytes("cube.3ds", cube3ds(c.side, c.centre));
        for (const char* path : {"cube.obj", "cube.dxf", "cube.3ds"}) {
            // No fitting call follows: the model comes out of loadModelFile already in the slot.
            std::unique_ptr<ModelFile> model = loadModelFileAt(path);
            ASSERT_TRUE(model) << path;
            Extent e = extentOf(pointsOf(*model));
            EXPECT_NEAR(e.farthest, modelSlotRadius, 1e-3f) << path << " " << c.side;
            // Low plus high is twice the middle of the box, so it is zero on each axis once the
            // model is centred. Halving it would add nothing to the check.
            for (float middle : {e.low.x + e.high.x, e.low.y + e.high.y, e.low.z + e.high.z})
                EXPECT_NEAR(middle, 0.0f, 1e-3f) << path << " " << c.side;
            if (model->kind() == FileKind::dxf) {
                const DxfModel& dxf = *std::get<std::unique_ptr<DxfModel>>(model->model);
                // These positions are separate copies of the face corners, so a fit that changed
                // the faces alone would pass the checks above and still draw the cube in its old
                // place.
                for (const Vector3& p : dxf.layers[0].drawPositions)
                    EXPECT_LE(length(p), modelSlotRadius * 1.001f) << c.side;
            }
        }
    }
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
}

TEST_F(ModelSlotTest, AModelOfNoSizeIsCentredAndLeftUnscaled) {
    TemporaryDirectory directory("lumevra-slot-");
    // A face whose corners all stand at one place draws nothing and is dropped; points there
    // are drawn.
    writeFileText("point.obj", "v 5 6 7\nv 5 6 7\nv 5 6 7\nf 1 2 3\np 1 2\n");
    std::unique_ptr<ModelFile> model = loadModelFileAt("point.obj");
    ASSERT_TRUE(model);
    ASSERT_EQ(pointsOf(*model).size(), 2u);
    for (const Vector3& p : pointsOf(*model)) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST_F(ModelSlotTest, FittingKeepsTheNormalsAndLeavesNonFinitePointsOut) {
    TemporaryDirectory directory("lumevra-slot-");
    // The value 1e39 is beyond the largest float, about 3.4e38. The line comes after the cube's
    // own eight vertices, so their indices in the faces stay valid.
    writeFileText("cube.obj", cubeObj(100, {0, 0, 0}) + "v 1e39 0 0\n");
    writeFileText("plain.obj", cubeObj(100, {0, 0, 0}));
    std::unique_ptr<ModelFile> withInfinity = loadModelFileAt("cube.obj");
    // Built directly and not through loadModelFile, so this cube still has its side of 100 and the
    // explicit fit below has work to do and returns true.
    ObjModel plain("plain.obj");
    std::vector<Vector3> normals = plain.parts.at(0).normals;
    EXPECT_TRUE(fitIntoModelSlot(plain));

    // Moving a model and scaling it equally along the three axes leaves the directions of its
    // normals unchanged, so they must not be touched, not even by a rounding step.
    EXPECT_TRUE(sameBits(plain.parts[0].normals, normals));
    EXPECT_NEAR(extentOf(pointsOf(*withInfinity)).farthest, modelSlotRadius, 1e-4f);
}

TEST_F(ModelSlotTest, BytesOfNoModelKindOrOfA3dsFileWithoutItsPrimaryChunkGiveNoModel) {
    const std::vector<std::uint8_t> garbage = {'g', 'a', 'r', 'b', 'a', 'g', 'e', '\n'};
    EXPECT_FALSE(loadModelFile(FileKind::png, garbage, "photo.png"));
    EXPECT_FALSE(loadModelFile(FileKind::none, garbage, "notes.txt"));
    EXPECT_TRUE(platform.boxes.empty());

    EXPECT_FALSE(loadModelFile(FileKind::model3ds, garbage, "model.3ds"));
    // The count covers the three calls together: the two kinds that are no model return null
    // silently, and the 3DS reader alone shows a box.
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Unable to load PRIMARY chunk from file: model.3ds!");
}

TEST_F(ModelSlotTest, ModelFilesDrawAndTellWhetherTheyHoldAnyFace) {
    TemporaryDirectory directory("lumevra-slot-");
    std::filesystem::create_directory("data");
    writeFileText("cube.obj", cubeObj(1, {}));
    writeFileText("empty.obj", "v 0 0 0\n");
    writeFileText("cube.dxf", cubeDxf(1, {}));
    writeFileBytes("cube.3ds", cube3ds(1, {}));
    for (const char* path : {"cube.obj", "cube.dxf", "cube.3ds", "empty.obj"}) {
        std::unique_ptr<ModelFile> model = loadModelFileAt(path);
        ASSERT_TRUE(model) << path;
        // A readable file without faces still gives a model object, not null. Callers tell the two
        // cases apart with empty().
        EXPECT_EQ(model->empty(), std::string(path) == "empty.obj") << path;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        glLoadIdentity();
        // The filled slot shrinks to a radius of 0.6, within the clip range of -1 to 1. The cube's
        // half side is then 0.6 / sqrt(3) = 0.35, and pixel (4, 4) of the 8 x 8 frame has its
        // centre at 0.125, so the cube covers it.
        glScalef(0.2f, 0.2f, 0.2f);  // the model fills the slot, radius 3
        model->draw(0);
        glFinish();
        // A user's model without colours of its own shows the neutral grey.
        EXPECT_EQ(platform.pixel(4, 4)[0], model->empty() ? 0 : neutralGrey[0]) << path;
    }
    EXPECT_EQ(loadModelFileAt("cube.dxf")->kind(), FileKind::dxf);
}
