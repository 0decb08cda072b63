// Material textures of a 3DS model: which entries of the table are made, when loadFailed is
// raised, the 100-entry limit, and that destruction leaves the textures to the context.
#include <gtest/gtest.h>

#include "tests/models/model_3ds_fixture.h"
#include "tools/writers/jpeg_writer.h"

namespace {

void writeWoodJpeg() {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {200, 120, 40});
    ASSERT_TRUE(writeFileBytes("data/wood.jpg", encodeJpeg(4, 4, 3, pixels, 95)));
}

const Material3dsSpec plain = {"Plain", {10, 20, 30}, ""};

}  // namespace

TEST_F(Model3dsTest, OnlyTheMaterialWithATextureFileGetsItsEntry) {
    writeWoodJpeg();
    writeFileBytes("model.3ds", encodeModel3ds({squareMesh("box", "Wood")}, {plain, wood}));
    Model3ds model("model.3ds");

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
    EXPECT_EQ(model.textures[0], 0u);
    ASSERT_NE(model.textures[1], 0u);
    EXPECT_TRUE(glIsTexture(model.textures[1]));
    for (int i = 2; i < Model3ds::maxTextures; ++i) EXPECT_EQ(model.textures[i], 0u) << i;
}

TEST_F(Model3dsTest, TextureFileOfAnUnknownKindMakesNoTextureNoMessageAndRaisesLoadFailed) {
    const Material3dsSpec tga = {"Wood", {0, 0, 0}, "wood.tga"};
    std::unique_ptr<Model3ds> model =
        build(encodeModel3ds({squareMesh("box", "Wood")}, {plain, tga}));

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 1);
    EXPECT_EQ(model->textures[0], 0u);
    EXPECT_EQ(model->textures[1], 0u);
}

TEST_F(Model3dsTest, MissingTextureFileShowsTheLoadersMessagesForItsNameAndRaisesLoadFailed) {
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({}, {wood}));

    EXPECT_EQ(loadFailed, 1);
    EXPECT_EQ(model->textures[0], 0u);
    ASSERT_FALSE(platform.boxes.empty());
    EXPECT_EQ(platform.boxes.back().caption, "data/wood.jpg");
}

// Files made on Windows name their maps with a drive, backslashes and upper case; the map is
// then the file of that last name in the data folder (here data/wood.jpg), whatever its case.
TEST_F(Model3dsTest, TextureNamedInAnotherCaseOrWithAFolderFindsTheFileInData) {
    writeWoodJpeg();
    const char* const names[] = {"WOOD.JPG", "C:\\maps\\wood.jpg", "maps/Wood.Jpg",
                                 "C:\\MAPS\\WOOD.JPG"};
    std::vector<Material3dsSpec> materials;
    for (const char* name : names) materials.push_back({name, {0, 0, 0}, name});
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({}, materials));

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_TRUE(glIsTexture(model->textures[i])) << names[i];
}

TEST_F(Model3dsTest, MaterialsBeyondTheHundredthGetNoTextureAndLoadNothing) {
    writeWoodJpeg();
    std::vector<Material3dsSpec> materials;
    for (int i = 0; i < 102; ++i) materials.push_back({"M" + std::to_string(i), {0, 0, 0}, ""});
    materials[99].textureFile = "wood.jpg";
    materials[100].textureFile = "wood.tga";     // would raise loadFailed if it were tried
    materials[101].textureFile = "missing.jpg";  // would show messages if it were tried
    std::unique_ptr<Model3ds> model =
        build(encodeModel3ds({squareMesh("last", "M101"), squareMesh("edge", "M99")}, materials));

    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
    EXPECT_NE(model->textures[99], 0u);
    EXPECT_EQ(model->objects[0].materialIndex, 101);
    EXPECT_EQ(model->objects[0].textured, 1);
    model->draw(1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Model3dsTest, DestructionLeavesTheMaterialTexturesToTheContext) {
    writeWoodJpeg();
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({}, {wood}));
    GLuint texture = model->textures[0];
    model.reset();

    ASSERT_NE(texture, 0u);
    EXPECT_TRUE(glIsTexture(texture));
}
