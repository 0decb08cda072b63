// The OBJ model: what it reads from real-world OBJ and MTL files (polygons, normals given or
// computed, texture coordinates, materials with colours and textures), what it says about
// files it cannot use, and how it draws in the three modes on a real offscreen context.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/load_failed.h"
#include "core/load_progress.h"
#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "models/obj_model.h"
#include "tests/models/model_test.h"
#include "tests/models/obj_fixture.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

std::string text(const Vector3& v) {
    char buffer[64];
    // The %g format keeps six significant digits, which hides the last bits of float rounding but
    // shows a wrong weight or a missing normalisation. Three such numbers with their signs and
    // exponents fit well within the 64 characters.
    std::snprintf(buffer, sizeof buffer, "(%g %g %g)", v.x, v.y, v.z);
    return buffer;
}

// The area of every triangle of the model in the z = 0 plane, signed by the way it runs:
// positive counter-clockwise.
double signedArea(const ObjModel& model) {
    double area = 0;
    for (const ObjPart& part : model.parts) area += signedArea(part);
    return area;
}

// Every corner normal of a part, as text.
std::string normalsOf(const ObjPart& part) {
    std::string all;
    for (const Vector3& n : part.normals) all += text(n);
    return all;
}

}  // namespace

class ObjModelTest : public ModelTest {
  protected:
    ObjModelTest() : ModelTest("lumevra-obj-") {}
    void SetUp() override {
        ModelTest::SetUp();
        // An 8 x 8 image, blue in its left half and yellow in its right.
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const Rgb& c = x < 4 ? blue : yellow;
                rgb.insert(rgb.end(), c.begin(), c.end());
            }
        ASSERT_TRUE(writeFileBytes("data/halves.bmp", encodeBmp24(8, 8, rgb)));
        // The caller's texture: one green texel, bound and enabled as the projection pass does.
        const std::uint8_t texel[3] = {0, 255, 0};
        glGenTextures(1, &callerTexture);
        glBindTexture(GL_TEXTURE_2D, callerTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    void TearDown() override {
        glFinish();
        loadFailed = 0;
    }

    // Each call overwrites model.obj, so a test may load several models in turn. An empty mtl
    // leaves a model.mtl from an earlier call in place. The material text takes effect when the
    // OBJ text names it with mtllib.
    std::unique_ptr<ObjModel> load(const std::string& obj, const std::string& mtl = "") {
        writeFileText("model.obj", obj);
        if (!mtl.empty()) writeFileText("model.mtl", mtl);
        return std::make_unique<ObjModel>("model.obj");
    }

    // Draws the model over a black frame with the caller's texture bound and enabled.
    void drawFrame(const ObjModel& model, int mode) {
        // The binding and the enable are set anew for each frame, since draw may leave a different
        // texture bound or texturing switched off. Without this, one case would depend on the case
        // before it.
        glBindTexture(GL_TEXTURE_2D, callerTexture);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        model.draw(mode);
        glFinish();
    }

    GLuint callerTexture = 0;
};

// ---- Faces and normals ------------------------------------------------------------------

TEST_F(ObjModelTest, PolygonsAreCutIntoTriangles) {
    struct Case {
        const char* faces;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"f 1 2 3\n", 1},          {"f 1 2 3 4\n", 2}, {"v 0 2 0\nf 1 2 3 5 4\n", 3},
        {"f -4 -3 -2 -1\n", 2},     // relative indices
        {"f 1 2 3\nf 1 2 9\n", 1},  // a face naming a vertex the file lacks is dropped
        {"l 1 2\np 3\n", 0},        // lines and points draw nothing
    };
    for (const Case& c : cases) {
        std::unique_ptr<ObjModel> model = load(std::string(squareVertices) + c.faces);
        EXPECT_EQ(model->triangleCount(), c.triangles) << c.faces;
    }
}

// A unit cube as exporters write it, its faces counter-clockwise seen from outside, split over
// two materials: closed across its parts, and closed the other way round with every face
// turned; open without its top.
TEST_F(ObjModelTest, ACubeIsAClosedSurfaceAcrossItsPartsAndItsFacesLookOutward) {
    // Corners 1 to 4 go round the square at z = 0, and 5 to 8 lie above them in the same order at
    // z = 1.
    const std::string corners =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n";
    // Five sides; the sixth, at x = 0, is added in the table below. Neighbouring faces run along
    // their shared edge in opposite directions: the first goes from 3 to 2, the fourth from 2 to
    // 3.
    const char* sides =
        "usemtl a\nf 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nusemtl b\nf 2 3 7 6\nf 4 8 7 3\n";
    // The same five sides with the corners after the first in reverse order, so 1 4 3 2 becomes 1
    // 2 3 4. Shared edges are still passed in opposite directions, so the surface stays closed
    // while its faces look inward.
    const char* turnedSides =
        "usemtl a\nf 1 2 3 4\nf 5 8 7 6\nf 1 5 6 2\nusemtl b\nf 2 6 7 3\nf 4 3 7 8\n";
    const struct {
        const char* name;
        std::string obj;
        bool closed, facesInward;
    } cases[] = {
        {"the cube", corners + sides + "f 1 5 8 4\n", true, false},
        {"every face turned", corners + turnedSides + "f 1 4 8 5\n", true, true},
        {"without one face", corners + sides, false, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ObjModel> model = load(c.obj, "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 1 0\n");
        // Two triangles a side give 12 for the whole cube and 10 for the five sides. Checking this
        // first tells a lost face from a wrong answer about the surface.
        ASSERT_EQ(model->triangleCount(), c.closed ? 12u : 10u) << c.name;
        EXPECT_EQ(model->surface.closed, c.closed) << c.name;
        EXPECT_EQ(model->surface.facesInward, c.facesInward) << c.name;
    }
}

TEST_F(ObjModelTest, NormalsComeFromTheFileOrAreComputedAsForThreeDsModels) {
    struct Case {
        const char* name;
        std::string obj;
        const char* normals;
    };
    const Case cases[] = {
        {"no normals: computed, area-weighted", std::string(squareVertices) + "f 1 2 3 4\n",
         "(0 0 1)(0 0 1)(0 0 1)(0 0 1)(0 0 1)(0 0 1)"},
        {"given normals, made unit length",
         std::string(squareVertices) + "vn 0 2 0\nvn 3 0 0\nf 1//1 2//1 3//2\n",
         "(0 1 0)(0 1 0)(1 0 0)"},
        {"a face with a corner lacking its normal is computed whole",
         std::string(squareVertices) + "vn 0 1 0\nf 1//1 2//1 3\n", "(0 0 1)(0 0 1)(0 0 1)"},
        {"a computed normal weighs larger faces more",
         "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\nf 1 4 5\n",
         "(0 0.242536 0.970142)(0 0 1)(0 0 1)(0 0.242536 0.970142)(0 1 0)(0 1 0)"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ObjModel> model = load(c.obj);
        ASSERT_EQ(model->parts.size(), 1u) << c.name;
        EXPECT_EQ(normalsOf(model->parts[0]), c.normals) << c.name;
    }
}

TEST_F(ObjModelTest, TextureCoordinatesAreKeptPerCornerAndFilledWhereMissing) {
    std::unique_ptr<ObjModel> model = load(std::string(squareVertices) +
                                           "vt 0 0\nvt 1 0\nvt 1 1\n"
                                           "f 1/1 2/2 3/3\nf 1 3 4\n");
    ASSERT_EQ(model->parts.size(), 1u);
    const ObjPart& part = model->parts[0];
    // The arrays of a part run in parallel, one entry per corner: 0 to 2 for the first triangle, 3
    // to 5 for the second. The filler for missing coordinates keeps them equally long, so entry 4
    // still belongs to the second corner of the second face.
    ASSERT_EQ(part.texCoords.size(), 6u);
    EXPECT_FLOAT_EQ(part.texCoords[1].u, 1.0f);
    EXPECT_FLOAT_EQ(part.texCoords[2].v, 1.0f);
    EXPECT_FLOAT_EQ(part.texCoords[4].u, 0.0f);  // the second face has none: (0, 0)
    EXPECT_FLOAT_EQ(part.positions[5].y, 1.0f);
}

TEST_F(ObjModelTest, ALargeFileReportsLoadProgressOnTheWay) {
    // A strip of 10,000 squares.
    std::string obj;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i <= 10000; ++i)
            obj += "v " + std::to_string(i) + " " + std::to_string(row) + " 0\n";
    for (int i = 1; i <= 10000; ++i)
        obj += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " +
               std::to_string(i + 10002) + " " + std::to_string(i + 10001) + "\n";
    static int progressReports = 0;
    progressReports = 0;
    setLoadProgressHandler([] { ++progressReports; });
    std::unique_ptr<ObjModel> model = load(obj);
    setLoadProgressHandler(nullptr);

    EXPECT_EQ(model->triangleCount(), 20000u);
    EXPECT_GE(progressReports, 4);
}

// The reading itself reports progress every few thousand lines, so that a long read answers
// too. These vertices build no triangle at all.
TEST_F(ObjModelTest, TheParseItselfReportsLoadProgress) {
    std::string obj;
    // Each line has 16 characters, 1.6 million in total, so at least 50 reports mean one for every
    // 32,000 characters or fewer on average.
    for (int i = 0; i < 100000; ++i) obj += "v 0.25 0.5 0.75\n";
    static int progressReports = 0;
    progressReports = 0;
    setLoadProgressHandler([] { ++progressReports; });
    std::unique_ptr<ObjModel> model = load(obj);
    setLoadProgressHandler(nullptr);

    // With no part built, the reports counted below cannot come from the making of triangles.
    EXPECT_TRUE(model->parts.empty());
    EXPECT_GE(progressReports, 50);
}

// A face of more corners than the limit would stall the load in the cut; it is left out with
// a note, and the rest of the model is kept.
TEST_F(ObjModelTest, AFaceOfMoreThan65536CornersIsLeftOutAndSaidSo) {
    constexpr int limit = 65536;
    // A saw's teeth above one point below them, which every face here starts from.
    std::string obj = "v " + std::to_string(limit / 2) + " -10 0\n";
    for (int i = 0; i < limit; ++i)
        obj += "v " + std::to_string(i) + " " + std::to_string(i % 2) + " 0\n";
    auto face = [](int corners) {
        std::string line = "f";
        for (int i = 1; i <= corners; ++i) line += " " + std::to_string(i);
        return line + "\n";
    };
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ObjModel> model = load(obj + face(limit + 1) + face(limit) + "f 1 2 3\n");
    std::string said = ::testing::internal::GetCapturedStderr();

    // The kept faces' triangles cover the saw and the small triangle, each as it runs.
    std::vector<std::array<double, 2>> saw = {{limit / 2, -10}};
    for (int i = 0; i + 1 < limit; ++i) saw.push_back({double(i), double(i % 2)});
    double sawArea = 0;
    for (std::size_t i = 0; i < saw.size(); ++i) {
        const auto& [x0, y0] = saw[i];
        const auto& [x1, y1] = saw[(i + 1) % saw.size()];
        sawArea += (x0 * y1 - x1 * y0) / 2;
    }
    const double smallArea =
        (0 * 1 - 1 * 0 + 1 * -10 - limit / 2 * 1 + limit / 2 * 0 - 0 * -10) / 2.0;
    EXPECT_DOUBLE_EQ(signedArea(*model), sawArea + smallArea);
    EXPECT_EQ(said, "lumevra: " + directory.path.string() +
                        "/model.obj: left out 1 face of more than 65536 corners (the largest has "
                        "65537)\n");
}

// ---- Materials ----------------------------------------------------------------------------

TEST_F(ObjModelTest, MaterialsGiveEachPartItsColourAndTexture) {
    std::unique_ptr<ObjModel> model =
        load(std::string("mtllib model.mtl\n") + squareVertices +
                 "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                 "f 1 2 3\n"
                 "usemtl Red\nf 1 2 3\n"
                 "usemtl Halves\nf 1/1 2/2 3/3 4/4\n"
                 "usemtl Red\nf 1 3 4\n",
             "newmtl Red\nKd 1 0 0\n\nnewmtl Halves\nKd 0.5 0.5 0.5\nmap_Kd halves.bmp\n");

    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(model->parts.size(), 3u);
    EXPECT_FALSE(model->parts[0].hasMaterial);
    EXPECT_EQ(rgbOf(model->parts[0].colour), white);
    EXPECT_EQ(rgbOf(model->parts[1].colour), red);
    EXPECT_EQ(model->parts[1].positions.size(), 6u);  // both red faces
    EXPECT_EQ(model->parts[1].texture, 0u);
    EXPECT_EQ(rgbOf(model->parts[2].colour), (Rgb{128, 128, 128}));
    EXPECT_NE(model->parts[2].texture, 0u);
    EXPECT_EQ(loadFailed, 0);
}

// Exporters on Windows write map_Kd with a folder, backslashes and upper case; the texture is
// the data folder's file of that last name, whatever its case.
TEST_F(ObjModelTest, TextureNamedTheWindowsWayIsFoundInTheDataFolder) {
    std::unique_ptr<ObjModel> model =
        load(std::string("mtllib model.mtl\n") + squareVertices +
                 "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl Halves\nf 1/1 2/2 3/3 4/4\n",
             "newmtl Halves\nKd 1 1 1\nmap_Kd C:\\Maps\\HALVES.BMP\n");

    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(model->parts.size(), 1u);
    // The image was written as halves.bmp, so a texture here means that the folder was dropped and
    // the case ignored.
    EXPECT_NE(model->parts[0].texture, 0u);
    EXPECT_EQ(loadFailed, 0);
}

TEST_F(ObjModelTest, MissingLibraryOrTextureLeavesTheFacesDrawableAndSaysWhy) {
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ObjModel> noLibrary =
        load(std::string("mtllib gone.mtl\n") + squareVertices + "usemtl Red\nf 1 2 3\n");
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("lumevra: " + directory.path.string() + "/model.obj: "), std::string::npos)
        << said;
    EXPECT_NE(said.find("gone.mtl"), std::string::npos) << said;
    ASSERT_EQ(noLibrary->triangleCount(), 1u);
    EXPECT_EQ(rgbOf(noLibrary->parts[0].colour), white);

    std::unique_ptr<ObjModel> noTexture =
        load(std::string("mtllib model.mtl\n") + squareVertices + "usemtl Wood\nf 1 2 3\n",
             "newmtl Wood\nKd 0 0 1\nmap_Kd wood.bmp\n");
    ASSERT_EQ(noTexture->parts.size(), 1u);
    EXPECT_EQ(noTexture->parts[0].texture, 0u);
    EXPECT_EQ(rgbOf(noTexture->parts[0].colour), blue);
    EXPECT_EQ(loadFailed, 0);
}

// ---- Messages -----------------------------------------------------------------------------

TEST_F(ObjModelTest, MissingFileShowsItsMessageWithTheFullPathOnStandardError) {
    ::testing::internal::CaptureStderr();
    // The model is built directly, because load() would first write the file that has to be
    // missing here.
    ObjModel model("nowhere/model.obj");
    std::string said = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(platform.boxes.size(), 1u);
    // The box repeats the path as the caller gave it. The line on standard error adds the full
    // path and the system's reason.
    EXPECT_EQ(platform.boxes[0].text, "Unable to find the file: nowhere/model.obj!");
    EXPECT_EQ(platform.boxes[0].caption, "Error");
    EXPECT_EQ(said, "lumevra: Error: Unable to find the file: nowhere/model.obj! (" +
                        directory.path.string() +
                        "/nowhere/model.obj: No such file or directory)\n");
    EXPECT_TRUE(model.parts.empty());
    EXPECT_EQ(loadFailed, 0);
}

TEST_F(ObjModelTest, FileWithoutFacesIsAnEmptyModelAndSaysSo) {
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ObjModel> model = load("# only a comment\nv 1 2 3\n");
    std::string said = ::testing::internal::GetCapturedStderr();

    // A file that was read but has no face gives a note on standard error and no box, unlike the
    // missing file above.
    EXPECT_TRUE(model->parts.empty());
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(said, "lumevra: " + directory.path.string() +
                        "/model.obj: holds no face; the model is empty\n");
}

// ---- Drawing ------------------------------------------------------------------------------

TEST_F(ObjModelTest, DrawsLikeTheThreeDsModelInEachMode) {
    std::unique_ptr<ObjModel> model = load(std::string("mtllib model.mtl\n") + squareVertices +
                                               "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                               "usemtl Halves\nf 1/1 2/2 3/3 4/4\n",
                                           "newmtl Halves\nKd 1 0 0\nmap_Kd halves.bmp\n");
    // This load replaces model.obj and model.mtl. The first model has already taken its materials
    // and its image from them, so it is drawn correctly afterwards.
    std::unique_ptr<ObjModel> plain =
        load(std::string("mtllib model.mtl\n") + squareVertices + "usemtl Red\nf 1 2 3 4\n",
             "newmtl Red\nKd 1 0 0\n");
    struct Case {
        const ObjModel& model;
        int mode;
        Rgb left, right;
        bool texturing;
    };
    // Both models have the red Kd, yet the textured one shows pure blue and yellow, and white when
    // untextured: a part with its own texture ignores Kd. The caller's green also appears unmixed
    // on the plain model, since multiplied by red it would be black.
    const Case cases[] = {
        {*model, drawOwnTextures, blue, yellow, true},
        {*model, drawCallerTexture, green, green, true},
        {*model, drawUntextured, white, white, false},
        {*plain, drawOwnTextures, red, red, false},
        {*plain, drawUntextured, red, red, false},
        {*plain, drawCallerTexture, green, green, true},
    };
    for (const Case& c : cases) {
        drawFrame(c.model, c.mode);
        // The square fills the 64 x 64 frame. Pixel 16 lies at u = 16.5 / 64 = 0.26, in the blue
        // half, and pixel 48 at u = 0.76, in the yellow half. The number printed on failure is the
        // index of the case.
        EXPECT_EQ(platform.pixel(16, 32), c.left) << &c - cases;
        EXPECT_EQ(platform.pixel(48, 32), c.right) << &c - cases;
        // This is the state after drawing: texturing stays off when the part drawn had no texture
        // to show, and the caller has to switch it on again.
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.texturing) << &c - cases;
    }
    drawFrame(*model, drawOwnTextures);
    // Drawing with its own textures leaves the model's texture bound, so a caller that needs
    // another one must bind it again. In the caller's mode the binding is left as it was.
    EXPECT_EQ(boundTexture(), model->parts[0].texture);
    drawFrame(*model, drawCallerTexture);
    EXPECT_EQ(boundTexture(), callerTexture);
    // An array left enabled would make later draw calls read through this model's pointers, which
    // may no longer be valid by then.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}
