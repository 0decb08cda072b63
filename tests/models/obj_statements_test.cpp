// What the OBJ reader makes of the statements other tools write: material names with spaces,
// lines and points, faces of repeated corners, faces that draw nothing, faces naming vertices
// written after them, and a file too large for the model's memory budget.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include "core/model_memory.h"
#include "models/file_report.h"
#include "models/model_file.h"
#include "models/model_slot.h"
#include "models/obj_model.h"
#include "tests/models/model_file_fixture.h"
#include "tests/models/model_test.h"
#include "tests/models/obj_fixture.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"

class ObjStatementsTest : public ModelTest {
  protected:
    ObjStatementsTest() : ModelTest("lumevra-obj-statements-", 8) {}

    // The model from text, with `mtl` as every material library it names; what it says on
    // standard error in `said`.
    std::unique_ptr<ObjModel> read(const std::string& obj, const std::string& mtl = "") {
        ::testing::internal::CaptureStderr();
        auto model = std::make_unique<ObjModel>(obj, mtl, "model.obj");
        said = ::testing::internal::GetCapturedStderr();
        return model;
    }

    std::string said;
};

// Other readers take the whole rest of a usemtl or newmtl line as the name, spaces and all,
// without the white space at its ends; both lines are read so here.
TEST_F(ObjStatementsTest, AMaterialNameWithSpacesGivesItsColour) {
    const struct {
        const char* usemtl;
        const char* newmtl;
    } cases[] = {
        {"usemtl Hard Plastic\n", "newmtl Hard Plastic\n"},
        {"usemtl   Hard Plastic  \t\r\n", "newmtl\tHard Plastic \n"},
        {"usemtl Hard  Plastic\n", "newmtl Hard  Plastic\r\n"},
        {"usemtl Hard\n", "newmtl Hard Plastic\nKd 0 0 1\nnewmtl Hard\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usemtl);
        std::unique_ptr<ObjModel> model =
            read(std::string("mtllib parts.mtl\n") + squareVertices + c.usemtl + "f 1 2 3 4\n",
                 std::string(c.newmtl) + "Kd 0.2 0.8 0.4\n");
        ASSERT_EQ(model->parts.size(), 1u);
        EXPECT_TRUE(model->parts[0].hasMaterial);
        EXPECT_TRUE(model->parts[0].hasDiffuse);
        EXPECT_EQ(model->parts[0].colour, (ByteColour{51, 204, 102}));
        EXPECT_EQ(said, "");
    }
    // A name the libraries lack is told, whole, and its faces are drawn without a material.
    std::unique_ptr<ObjModel> model =
        read(std::string("mtllib parts.mtl\n") + squareVertices + "usemtl Soft Rubber\nf 1 2 3\n",
             "newmtl Hard Plastic\nKd 1 0 0\n");
    ASSERT_EQ(model->parts.size(), 1u);
    EXPECT_FALSE(model->parts[0].hasMaterial);
    EXPECT_EQ(said,
              "lumevra: " + fileDetail("model.obj", "material \"Soft Rubber\" not found") + "\n");
}

// `l` and `p` statements are drawn: a line through n points as n - 1 segments after the part's
// triangles, points after those, each in its material's part.
TEST_F(ObjStatementsTest, LinesAndPointsAreKeptInTheirMaterialsParts) {
    std::unique_ptr<ObjModel> model = read(std::string("mtllib m.mtl\n") + squareVertices +
                                               "usemtl red\nf 1 2 3\nl 1 2 3 4\np 4 3\n"
                                               "usemtl blue\np 1\nl 2 4\n",
                                           "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
    ASSERT_EQ(model->parts.size(), 2u);
    const ObjPart& red = model->parts[0];
    EXPECT_EQ(red.colour, (ByteColour{255, 0, 0}));
    EXPECT_EQ(red.triangleCorners(), 3u);
    EXPECT_EQ(red.lineCorners, 6u);
    EXPECT_EQ(red.pointCorners, 2u);
    ASSERT_EQ(red.positions.size(), 11u);
    EXPECT_EQ(red.normals.size(), 11u);
    // The segments 1-2, 2-3, 3-4, then the points 4 and 3.
    const float xs[] = {-1, 1, 1, 1, 1, -1, -1, 1};
    const float ys[] = {-1, -1, -1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(red.positions[3 + i].x, xs[i]) << i;
        EXPECT_EQ(red.positions[3 + i].y, ys[i]) << i;
    }
    const ObjPart& blue = model->parts[1];
    EXPECT_EQ(blue.colour, (ByteColour{0, 0, 255}));
    EXPECT_EQ(blue.triangleCorners(), 0u);
    EXPECT_EQ(blue.lineCorners, 2u);
    EXPECT_EQ(blue.pointCorners, 1u);
    EXPECT_EQ(model->triangleCount(), 1u);
}

// A file of lines or of points alone is a model to draw, with nothing said; only a file with
// nothing to draw at all is empty. Its vertex colours reach the lines as they reach faces.
TEST_F(ObjStatementsTest, AFileOfLinesOrPointsAloneIsNotEmpty) {
    TemporaryDirectory directory("lumevra-statements-");
    const struct {
        const char* name;
        const char* obj;
        bool empty;
    } cases[] = {
        {"lines.obj", "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 1 1 0 0 0 1\nl 1 2 3 1\n", false},
        {"points.obj", "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 1 1 0 0 0 1\np 1 2 3\n", false},
        {"vertices.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\n", true},
        {"nothing drawable.obj", "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 3\nl 1 2\np 7\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileText(c.name, c.obj);
        ::testing::internal::CaptureStderr();
        std::unique_ptr<ModelFile> file = loadModelFileAt(c.name);
        said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->empty(), c.empty);
        EXPECT_EQ(said.find("holds no face") != std::string::npos, c.empty) << said;
        if (c.empty) continue;
        const ObjModel& model = *std::get<std::unique_ptr<ObjModel>>(file->model);
        ASSERT_EQ(model.parts.size(), 1u);
        ASSERT_FALSE(model.parts[0].colours.empty());
        EXPECT_EQ(model.parts[0].colours[0], (ByteColour{255, 0, 0}));
        EXPECT_EQ(model.parts[0].colours[1], (ByteColour{0, 255, 0}));
    }
}

// The model slot is filled by the lines' and points' positions too: a line far out is not cut
// off, and a model of lines alone is fitted.
TEST_F(ObjStatementsTest, LinesAndPointsAreFittedIntoTheSlotWithTheFaces) {
    std::unique_ptr<ObjModel> model =
        read("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 100 0 0\nv 0 -100 0\nf 1 2 3\nl 1 4\np 5\n");
    fillModelSlot(*model);
    float farthest = 0;
    for (const Vector3& p : model->parts.at(0).positions)
        farthest = std::max(farthest, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    EXPECT_NEAR(farthest, modelSlotRadius, 1e-3f);
    // The far line's end and the far point stand at the slot's edge.
    const ObjPart& part = model->parts[0];
    const Vector3& lineEnd = part.positions[part.triangleCorners() + 1];
    const Vector3& point = part.positions.back();
    EXPECT_NEAR(std::hypot(lineEnd.x, lineEnd.y), modelSlotRadius, 0.05f);
    EXPECT_NEAR(std::hypot(point.x, point.y), modelSlotRadius, 0.05f);
}

// Faces that draw nothing are dropped as they are read: all corners at one place, corners in
// one line, fewer than three corners; so are the repeats of the face before. A face written
// with its corners repeated, or walking its outline again and again, is the face once, and
// lit from its own plane.
TEST_F(ObjStatementsTest, FacesThatDrawNothingNewAreDropped) {
    std::string walkedOften = "f";
    for (int i = 0; i < 50; ++i) walkedOften += " 1 2 3 4";
    const struct {
        const char* name;
        std::string faces;
        double area;
    } cases[] = {
        {"all corners at one place", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 5 6 7\nf 5 5 5 5\n", 0},
        {"corners in one line", "f 1 2 1 2\nf 1 3 1\n", 0},
        {"two corners", "f 1 2\n", 0},
        {"a repeated face", "f 1 2 3 4\nf 1 2 3 4\nf 3 4 1 2\nf 1 2 3 4\n", 4},
        {"corners written twice", "f 1 1 2 2 2 3 3 4 4 1\n", 4},
        {"the outline walked fifty times", walkedOften + "\n", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ObjModel> model = read(squareVertices + c.faces);
        if (c.area == 0) {
            EXPECT_TRUE(model->parts.empty());
            continue;
        }
        ASSERT_EQ(model->parts.size(), 1u);
        EXPECT_EQ(model->triangleCount(), 2u);
        EXPECT_DOUBLE_EQ(signedArea(model->parts[0]), c.area);
        for (const Vector3& n : model->parts[0].normals) {
            EXPECT_EQ(n.x, 0.0f);
            EXPECT_EQ(n.y, 0.0f);
            EXPECT_EQ(n.z, 1.0f);
        }
    }
}

// Some exporters write faces before the vertices they name; such a face is cut once the
// whole file is read. One naming a vertex the file never has is left out, and told.
TEST_F(ObjStatementsTest, AFaceMayNameVerticesWrittenAfterIt) {
    std::unique_ptr<ObjModel> model =
        read(std::string("f 1 2 3 4\nf 1 2 9\n") + squareVertices + "f 0 1 2\n");
    ASSERT_EQ(model->parts.size(), 1u);
    EXPECT_EQ(model->triangleCount(), 2u);
    EXPECT_DOUBLE_EQ(signedArea(model->parts[0]), 4.0);
    EXPECT_EQ(said, "lumevra: " +
                        fileDetail("model.obj",
                                   "left out 2 faces naming a vertex the file does "
                                   "not have") +
                        "\n");
}

// Before any of it is read, the text is counted: a file whose model would pass the budget is
// not read at all, and the caller, seeing the budget spent, refuses it. One within the budget
// reads as without a budget.
TEST_F(ObjStatementsTest, AFileThatWouldPassTheMemoryBudgetIsNotRead) {
    std::string obj = squareVertices;
    for (int i = 0; i < 10000; ++i) obj += "f 1 2 3\nf 1 3 4\n";

    beginModelMemoryCount(100000);
    std::unique_ptr<ObjModel> tooLarge = read(obj);
    EXPECT_TRUE(modelMemoryExceeded());
    endModelMemoryCount();
    EXPECT_TRUE(tooLarge->parts.empty());
    EXPECT_EQ(said, "");

    beginModelMemoryCount(10000000);
    std::unique_ptr<ObjModel> withinBudget = read(obj);
    EXPECT_FALSE(modelMemoryExceeded());
    endModelMemoryCount();
    EXPECT_EQ(withinBudget->triangleCount(), 20000u);
}
