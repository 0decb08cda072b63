// A model the user brings: its textures found beside it before the data folder (as written,
// by the last part of the name, in any case), a missing one told once on standard error with
// no box and no failure, and its DXF colours taken from its entities and its layer table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/model_file.h"
#include "tests/models/model_file_fixture.h"
#include "tests/models/model_test.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

// Builds tiny 3DS, DXF and OBJ models and one-colour textures, writes them to disk, loads the
// models through loadModelFileAt and checks the result. Which file a texture came from is told by
// its colour, read back from GL with firstTexel, so same-named files get different colours. Face
// colours are checked either in the loaded DXF layers or in pixels drawn and read with colourAt.
// The 4 x 4 size of the textures made here is shared with firstTexel, whose buffer is sized for
// it. The palette test at the end needs neither files nor a GL context of its own.
std::vector<std::uint8_t> plainBmp(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 16; ++i) rgb.insert(rgb.end(), {r, g, b});
    return encodeBmp24(4, 4, rgb);
}

// A triangle with a mapping, in one material per texture name given.
std::vector<std::uint8_t> triangle3ds(const std::vector<std::string>& textures) {
    std::vector<Mesh3dsSpec> meshes;
    std::vector<Material3dsSpec> materials;
    for (std::size_t i = 0; i < textures.size(); ++i) {
        std::string name = "m" + std::to_string(i);
        // The mesh and its material share one name, which is what ties texture i to triangle i.
        meshes.push_back({"t" + std::to_string(i),
                          {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                          {{0, 1, 2}},
                          {{0, 0}, {1, 0}, {0, 1}},
                          name});
        materials.push_back({name, {10, 20, 30}, textures[i]});
    }
    return encodeModel3ds(meshes, materials);
}

// Both arguments are complete runs of group code and value lines, each line ended by a newline.
// They are pasted in as they stand, so an empty string leaves an empty section.
std::string squareDxf(const std::string& tables, const std::string& entities) {
    return "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

// A unit square on the given layer. The colour is a whole group, such as "62\n1\n" for number 1,
// or empty for a face with none of its own; without its last newline it would run into the "10"
// that starts the first corner.
std::string face(const std::string& layer, const std::string& colour) {
    return "0\n3DFACE\n8\n" + layer + "\n" + colour +
           "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n";
}

// The first texel of a texture, read back from GL.
std::array<std::uint8_t, 3> firstTexel(GLuint texture) {
    // Room for 4 x 4 texels of three bytes, 48 in all. glGetTexImage writes the whole of level 0
    // and knows nothing of this size, so a larger texture would overrun the buffer.
    std::vector<std::uint8_t> texels(4 * 4 * 3);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // Back to 4, GL's initial value, since the pack alignment is context state that later reads
    // use too.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return {texels[0], texels[1], texels[2]};
}

// Counts x and y from the lower left corner, as glReadPixels does, and drops the alpha.
ByteColour colourAt(int x, int y) {
    std::uint8_t pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2]};
}

class UserModelFilesTest : public ModelTest {
  protected:
    UserModelFilesTest() : ModelTest("lumevra-user-model-", 8) {}
    void SetUp() override {
        ModelTest::SetUp();
        std::filesystem::create_directory("models");
        setDataFolder("data");
    }
};

// Throws std::bad_variant_access if the file holds another kind of model. The reference points
// into the ModelFile, which must outlive it.
template <typename Model>
const Model& as(const ModelFile& file) {
    return *std::get<std::unique_ptr<Model>>(file.model);
}

TEST_F(UserModelFilesTest, TexturesAreFoundBesideTheModelFirstAsTheDataFolderFindsThem) {
    // Beside the model in green, in the data folder in red: the one beside it wins.
    writeFileBytes("models/WOOD.bmp", plainBmp(0, 255, 0));
    writeFileBytes("data/wood.bmp", plainBmp(255, 0, 0));
    writeFileBytes("data/only.bmp", plainBmp(0, 0, 255));
    writeFileBytes("models/brick.bmp", plainBmp(0, 255, 0));
    writeFileBytes("models/cloth.bmp", plainBmp(0, 255, 0));
    // The first name carries a path from another machine and another case: only its last part,
    // wood.BMP, can match models/WOOD.bmp. The second exists in the data folder alone, so it must
    // come out blue.
    writeFileBytes("models/box.3ds", triangle3ds({"C:\\maps\\wood.BMP", "only.bmp"}));
    // A DXF face names its texture through its layer: brick_bmp stands for brick.bmp.
    writeFileText("models/box.dxf", squareDxf("", face("brick_bmp", "")));
    writeFileText("models/box.mtl", "newmtl cloth\nKd 1 1 1\nmap_Kd textures/Cloth.BMP\n");
    writeFileText(
        "models/box.obj",
        "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl cloth\nf 1/1 2/1 3/1\n");
    testing::internal::CaptureStderr();

    std::unique_ptr<ModelFile> model3ds = loadModelFileAt("models/box.3ds");
    std::unique_ptr<ModelFile> dxf = loadModelFileAt("models/box.dxf");
    std::unique_ptr<ModelFile> obj = loadModelFileAt("models/box.obj");

    // An empty capture shows that no texture was reported missing. The capture is ended before the
    // ASSERT below, which leaves the test at once when it fails.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(model3ds && dxf && obj);
    const Model3ds& teapot = as<Model3ds>(*model3ds);
    EXPECT_EQ(firstTexel(teapot.textures[0]), (std::array<std::uint8_t, 3>{0, 255, 0}));
    EXPECT_EQ(firstTexel(teapot.textures[1]), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(as<DxfModel>(*dxf).layers[0].flag, 1);
    EXPECT_EQ(firstTexel(as<DxfModel>(*dxf).layers[0].texture),
              (std::array<std::uint8_t, 3>{0, 255, 0}));
    ASSERT_EQ(as<ObjModel>(*obj).parts.size(), 1u);
    EXPECT_EQ(firstTexel(as<ObjModel>(*obj).parts[0].texture),
              (std::array<std::uint8_t, 3>{0, 255, 0}));
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
}

TEST_F(UserModelFilesTest, AMissingTextureIsToldOnceOnStandardErrorAndFailsNothing) {
    // Two materials name the one missing texture; the layer "0" names none.
    writeFileBytes("models/gone.3ds", triangle3ds({"maps\\gone.jpg", "gone.jpg"}));
    writeFileText("models/gone.dxf", squareDxf("", face("0", "") + face("lost_png", "")));
    testing::internal::CaptureStderr();

    std::unique_ptr<ModelFile> model3ds = loadModelFileAt("models/gone.3ds");
    std::unique_ptr<ModelFile> dxf = loadModelFileAt("models/gone.dxf");

    std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(model3ds && dxf);
    // The messages give absolute folders, so the expected text is built from the directory the
    // test runs in.
    std::string models = std::filesystem::absolute("models").lexically_normal().string();
    std::string data = std::filesystem::absolute("data").lexically_normal().string();
    // Comparing the whole text fixes the count and order too: two lines for the 3DS file, loaded
    // first, then one for the DXF.
    EXPECT_EQ(told, "lumevra: " + models +
                        "/gone.3ds: texture \"maps\\gone.jpg\" not found beside the "
                        "model (in " +
                        models + ") nor in the data folder (" + data +
                        "); its faces show their own colours\n"
                        "lumevra: " +
                        models +
                        "/gone.3ds: texture \"gone.jpg\" not found beside the model "
                        "(in " +
                        models + ") nor in the data folder (" + data +
                        "); its faces show their own colours\n"
                        "lumevra: " +
                        models +
                        "/gone.dxf: texture \"lost.png\" not found beside the model "
                        "(in " +
                        models + ") nor in the data folder (" + data +
                        "); its faces show their own colours\n");
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
    EXPECT_EQ(as<Model3ds>(*model3ds).textures[0], 0u);
}

TEST_F(UserModelFilesTest, DxfFacesTakeTheirEntityColourElseTheirLayersElseGrey) {
    // The layer "off" has the negative number -30, DXF's mark for a layer switched off; its face
    // is still expected, in the colour of number 30. Layer "0" is left out of the table.
    const std::string tables =
        "0\nTABLE\n2\nLAYER\n70\n3\n"
        "0\nLAYER\n2\nblue\n70\n0\n62\n5\n"
        "0\nLAYER\n2\noff\n62\n-30\n"
        "0\nLAYER\n2\nwhite\n62\n7\n0\nENDTAB\n";
    // Number 256 means "by layer", so that face turns blue like the one without a number, while
    // 250 overrides the layer with dark grey. The last face on "0" has neither its own colour nor
    // a table entry, and gets the grey.
    writeFileText(
        "models/colours.dxf",
        squareDxf(tables, face("0", "62\n1\n") + face("blue", "") + face("blue", "62\n256\n") +
                              face("off", "") + face("white", "") + face("0", "") +
                              face("blue", "62\n250\n")));
    std::unique_ptr<ModelFile> model = loadModelFileAt("models/colours.dxf");
    ASSERT_TRUE(model);
    std::vector<ByteColour> colours;
    // Faces come out grouped by layer, not in file order: the sixth face written, on layer "0", is
    // second here.
    for (const DxfLayer& layer : as<DxfModel>(*model).layers)
        for (const DxfFace& f : layer.faces) colours.push_back(f.colour);
    // Layer slots in the order the faces first name them: 0, blue, off, white.
    const std::vector<ByteColour> expected = {
        {255, 0, 0},  neutralGrey,   {0, 0, 255}, {0, 0, 255},
        {51, 51, 51}, {255, 127, 0}, neutralGrey,
    };
    EXPECT_EQ(colours, expected);
}

// A user's 3DS material in a float colour shows that colour; an object naming no material the
// file holds shows the grey.
TEST_F(UserModelFilesTest, ThreeDsObjectsTakeTheirMaterialColourElseGrey) {
    // Put together chunk by chunk so that the diffuse colour (0xA020) holds three floats (0x0010)
    // instead of bytes.
    Chunk3ds material(0xAFFF);
    material.add(Chunk3ds(0xA000).text("paint"))
        .add(Chunk3ds(0xA020).add(Chunk3ds(0x0010).f32(0.2f).f32(0.4f).f32(0.6f)));
    Mesh3dsSpec painted{"a", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, "paint"};
    Mesh3dsSpec bare{"b", {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}, {{0, 1, 2}}, {}, ""};
    Chunk3ds primary(0x4D4D);
    primary.add(versionChunk3ds(3))
        .add(editorChunk3ds({material, meshObjectChunk3ds(painted), meshObjectChunk3ds(bare)}));
    writeFileBytes("models/paint.3ds", primary.encode());
    std::unique_ptr<ModelFile> model = loadModelFileAt("models/paint.3ds");
    ASSERT_TRUE(model);

    // Without lighting the pixels hold the material's colour unshaded, so they can be compared
    // exactly.
    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    glScalef(0.3f, 0.3f, 0.3f);  // the two triangles side by side across the 8 x 8 pixels
    model->draw(0);
    glFinish();
    // The floats times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153. The painted triangle is
    // the left one, the bare one the right.
    EXPECT_EQ(colourAt(1, 3), (ByteColour{51, 102, 153}));
    EXPECT_EQ(colourAt(5, 3), neutralGrey);
}

// A material without a Kd line (here one whose texture is missing too) has no colour of its
// own: it shows the grey, not tinyobjloader's black.
TEST_F(UserModelFilesTest, ObjPartsTakeTheirKdElseGrey) {
    writeFileText("models/parts.mtl", "newmtl bare\nmap_Kd gone.png\nnewmtl red\nKd 1 0 0\n");
    writeFileText("models/parts.obj",
                  "mtllib parts.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
                  "v 2 0 0\nv 3 0 0\nv 2 1 0\n"
                  "usemtl bare\nf 1 2 3\nusemtl red\nf 4 5 6\n");
    // Keeps the expected message about gone.png out of the test's output; its text is not checked
    // here.
    testing::internal::CaptureStderr();
    std::unique_ptr<ModelFile> model = loadModelFileAt("models/parts.obj");
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(model);

    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    glScalef(0.3f, 0.3f, 0.3f);
    model->draw(0);
    glFinish();
    EXPECT_EQ(colourAt(1, 3), neutralGrey);
    EXPECT_EQ(colourAt(5, 3), (ByteColour{255, 0, 0}));
}

TEST(DxfPaletteTest, ColourNumbersGiveTheColoursCadShows) {
    struct Case {
        int number;
        ByteColour colour;
    };
    // From 10 to 249 the tens give the hue in steps of 15 degrees and the last digit the shade. 20
    // is 15 degrees, a quarter of the way from red to yellow: 255 / 4 cut to 63. An odd number
    // goes halfway to white, so 21 turns that 63.75 into 159; 12 is red at four fifths, 204. 0 and
    // 256, "by block" and "by layer", name no colour themselves and give the grey.
    const Case cases[] = {
        {1, {255, 0, 0}},     {2, {255, 255, 0}},    {5, {0, 0, 255}},       {7, neutralGrey},
        {8, {128, 128, 128}}, {10, {255, 0, 0}},     {11, {255, 127, 127}},  {12, {204, 0, 0}},
        {20, {255, 63, 0}},   {21, {255, 159, 127}}, {50, {255, 255, 0}},    {130, {0, 255, 255}},
        {170, {0, 0, 255}},   {250, {51, 51, 51}},   {255, {255, 255, 255}}, {0, neutralGrey},
        {256, neutralGrey},
    };
    // The number is added to the message because a failed EXPECT does not stop the loop, and
    // several cases may fail in one run.
    for (const Case& c : cases) EXPECT_EQ(dxfPaletteColour(c.number), c.colour) << c.number;
}

}  // namespace
