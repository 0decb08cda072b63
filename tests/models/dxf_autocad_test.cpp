// A user's DXF in the form AutoCAD 2000 and later writes it: polyface meshes whose VERTEX
// records carry subclass markers, handles, linetypes and colours, with flags 192 for a
// position and 128 for a face record; and blocks drawn only where an INSERT places them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/load_failed.h"
#include "core/vector_math.h"
#include "gfx/texture_loader.h"
#include "models/dxf_model.h"
#include "models/model_file.h"
#include "models/model_slot.h"
#include "tests/models/model_file_fixture.h"
#include "tests/models/model_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

std::string dxfText(const Pairs& pairs) {
    std::string text;
    for (const auto& [code, value] : pairs) text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

void append(Pairs& to, const Pairs& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// A cube of side 10 around (100, 100, 100) as one polyface mesh on layer MESH in colour 1;
// its second face record has colour 5 of its own, its third an invisible edge.
std::string autocadCube() {
    Pairs p = {{0, "SECTION"},    {2, "HEADER"},       {9, "$ACADVER"},
               {1, "AC1015"},     {0, "ENDSEC"},       {0, "SECTION"},
               {2, "ENTITIES"},   {0, "POLYLINE"},     {5, "2A"},
               {330, "1F"},       {100, "AcDbEntity"}, {8, "MESH"},
               {6, "CONTINUOUS"}, {62, "1"},           {100, "AcDbPolyFaceMesh"},
               {66, "1"},         {10, "0.0"},         {20, "0.0"},
               {30, "0.0"},       {70, "64"},          {71, "8"},
               {72, "6"}};
    for (int i = 0; i < 8; ++i)
        append(p, {{0, "VERTEX"},
                   {5, std::to_string(40 + i)},
                   {330, "2A"},
                   {100, "AcDbEntity"},
                   {8, "MESH"},
                   {6, "CONTINUOUS"},
                   {100, "AcDbVertex"},
                   {100, "AcDbPolyFaceMeshVertex"},
                   {10, i & 1 ? "105.0" : "95.0"},
                   {20, i & 2 ? "105.0" : "95.0"},
                   {30, i & 4 ? "105.0" : "95.0"},
                   {70, "192"}});
    const char* faces[6][4] = {{"1", "3", "4", "2"}, {"5", "6", "8", "7"}, {"-1", "2", "6", "5"},
                               {"3", "7", "8", "4"}, {"1", "5", "7", "3"}, {"2", "4", "8", "6"}};
    for (int i = 0; i < 6; ++i) {
        append(p, {{0, "VERTEX"},
                   {5, std::to_string(50 + i)},
                   {330, "2A"},
                   {100, "AcDbEntity"},
                   {8, "MESH"},
                   {6, "CONTINUOUS"}});
        if (i == 1) append(p, {{62, "5"}});
        append(p, {{100, "AcDbFaceRecord"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {70, "128"},
                   {71, faces[i][0]},
                   {72, faces[i][1]},
                   {73, faces[i][2]},
                   {74, faces[i][3]}});
    }
    append(p, {{0, "SEQEND"},
               {5, "60"},
               {330, "2A"},
               {100, "AcDbEntity"},
               {8, "MESH"},
               {0, "ENDSEC"},
               {0, "EOF"}});
    return dxfText(p);
}

// A block TILE (base point (1, 1, 0)) holding a unit square from (1, 1) to (2, 2) on layer 0
// in colour "by block", inserted twice: at (10, 0, 0) scaled by 2 in colour 1, and at
// (0, 10, 0) turned by 90 degrees in colour 3.
std::string insertedTiles() {
    Pairs p = {{0, "SECTION"},
               {2, "BLOCKS"},
               {0, "BLOCK"},
               {5, "20"},
               {100, "AcDbEntity"},
               {8, "0"},
               {100, "AcDbBlockBegin"},
               {2, "TILE"},
               {70, "0"},
               {10, "1.0"},
               {20, "1.0"},
               {30, "0.0"},
               {3, "TILE"},
               {0, "3DFACE"},
               {5, "21"},
               {100, "AcDbEntity"},
               {8, "0"},
               {62, "0"},
               {100, "AcDbFace"},
               {10, "1"},
               {20, "1"},
               {30, "0"},
               {11, "2"},
               {21, "1"},
               {31, "0"},
               {12, "2"},
               {22, "2"},
               {32, "0"},
               {13, "1"},
               {23, "2"},
               {33, "0"},
               {0, "ENDBLK"},
               {5, "22"},
               {100, "AcDbEntity"},
               {8, "0"},
               {100, "AcDbBlockEnd"},
               {0, "ENDSEC"},
               {0, "SECTION"},
               {2, "ENTITIES"},
               {0, "INSERT"},
               {5, "30"},
               {100, "AcDbEntity"},
               {8, "0"},
               {62, "1"},
               {100, "AcDbBlockReference"},
               {2, "TILE"},
               {10, "10"},
               {20, "0"},
               {30, "0"},
               {41, "2"},
               {42, "2"},
               {43, "2"},
               {0, "INSERT"},
               {5, "31"},
               {100, "AcDbEntity"},
               {8, "0"},
               {62, "3"},
               {100, "AcDbBlockReference"},
               {2, "TILE"},
               {10, "0"},
               {20, "10"},
               {30, "0"},
               {50, "90"},
               {0, "ENDSEC"},
               {0, "EOF"}};
    return dxfText(p);
}

std::vector<const DxfFace*> facesOf(const DxfModel& model) {
    std::vector<const DxfFace*> faces;
    for (const DxfLayer& layer : model.layers)
        for (const DxfFace& face : layer.faces) faces.push_back(&face);
    return faces;
}

void expectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class DxfAutocadTest : public ModelTest {
  protected:
    DxfAutocadTest() : ModelTest("lumevra-autocad-", 8) {}
};

TEST_F(DxfAutocadTest, APolyfaceMeshReadsItsPositionsFacesAndColoursWhole) {
    writeFileText("cube.dxf", autocadCube());
    ModelTextureSearch textures("cube.dxf");
    DxfModel model(readFileBytes("cube.dxf"), "cube.dxf", textures);

    ASSERT_EQ(loadFailed, 0);
    std::vector<const DxfFace*> faces = facesOf(model);
    // The counts assimp's reader gives: one mesh of 8 positions and 6 faces (12 triangles).
    ASSERT_EQ(faces.size(), 6u);
    for (const DxfFace* face : faces) {
        for (const Vector3& c : face->corners) {
            for (float v : {c.x, c.y, c.z}) EXPECT_TRUE(v == 95.0f || v == 105.0f) << v;
        }
        EXPECT_NEAR(length(face->normal), 1.0f, 1e-5f);
    }
    // The negative number hides an edge only: the face still starts at vertex 1.
    expectNear(faces[2]->corners[0], {95, 95, 95});
    EXPECT_EQ(faces[0]->colour, (ByteColour{255, 0, 0}));
    EXPECT_EQ(faces[1]->colour, (ByteColour{0, 0, 255}));

    std::unique_ptr<ModelFile> fitted = loadModelFileAt("cube.dxf");
    ASSERT_TRUE(fitted);
    for (const DxfLayer& layer : std::get<std::unique_ptr<DxfModel>>(fitted->model)->layers)
        for (const Vector3& p : layer.drawPositions) EXPECT_NEAR(length(p), modelSlotRadius, 1e-3f);
}

TEST_F(DxfAutocadTest, BlocksAreDrawnOnlyWhereAnInsertPlacesThem) {
    writeFileText("tiles.dxf", insertedTiles());
    ModelTextureSearch textures("tiles.dxf");
    DxfModel model(readFileBytes("tiles.dxf"), "tiles.dxf", textures);

    ASSERT_EQ(loadFailed, 0);
    std::vector<const DxfFace*> faces = facesOf(model);
    ASSERT_EQ(faces.size(), 2u);
    // Base point to insertion point, scaled by 2.
    const Vector3 scaled[4] = {{10, 0, 0}, {12, 0, 0}, {12, 2, 0}, {10, 2, 0}};
    // Base point to insertion point, turned a quarter counter-clockwise.
    const Vector3 turned[4] = {{0, 10, 0}, {0, 11, 0}, {-1, 11, 0}, {-1, 10, 0}};
    for (int k = 0; k < 4; ++k) {
        expectNear(faces[0]->corners[k], scaled[k]);
        expectNear(faces[1]->corners[k], turned[k]);
    }
    // "By block": the colour of each insert.
    EXPECT_EQ(faces[0]->colour, (ByteColour{255, 0, 0}));
    EXPECT_EQ(faces[1]->colour, (ByteColour{0, 255, 0}));
}

// A block that inserts itself ends at a bounded depth instead of without end.
TEST_F(DxfAutocadTest, ABlockThatInsertsItselfStops) {
    std::string text = insertedTiles();
    std::string self =
        "0\nINSERT\n2\nTILE\n10\n1\n20\n0\n30\n0\n0\nINSERT\n2\nTILE\n10\n0\n20\n1\n30\n0\n";
    text.insert(text.find("0\nENDBLK"), self);
    writeFileText("loop.dxf", text);
    ModelTextureSearch textures("loop.dxf");
    DxfModel model(readFileBytes("loop.dxf"), "loop.dxf", textures);
    EXPECT_EQ(loadFailed, 0);
    EXPECT_GT(facesOf(model).size(), 2u);
}

}  // namespace
