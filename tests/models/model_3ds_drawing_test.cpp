// Drawing a 3DS model in the three modes on a real offscreen context: the colours, textures
// and texture state each kind of object comes out with. Each model is a square filling the
// 64 x 64 view, drawn with the lighting its construction enabled (a face turned to the light
// shows its colour unchanged).
#include <gtest/gtest.h>

#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "tests/models/model_3ds_fixture.h"
#include "tests/support/rgb.h"
#include "tools/writers/bmp_writer.h"

namespace {

// An 8 x 8 image in four quadrants, bottom row first: blue and yellow below, cyan and magenta
// above.
std::vector<std::uint8_t> quadrantImage() {
    // The bytes go in row by row from y = 0, so with squareMesh's u and v growing right and up,
    // blue lands at the lower left of the view and magenta at the upper right.
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgb& c = y < 4 ? (x < 4 ? blue : yellow) : (x < 4 ? cyan : magenta);
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    return rgb;
}

}  // namespace

class Model3dsDrawingTest : public Model3dsTest {
  protected:
    // The base set-up goes first, before the GL calls and the file written here. The image must be
    // on disk before a test builds a model, because construction is what loads the textures.
    void SetUp() override {
        Model3dsTest::SetUp();
        // The caller's texture: one green texel, bound and enabled as the projection pass does.
        const std::uint8_t texel[3] = {0, 255, 0};
        glGenTextures(1, &callerTexture);
        glBindTexture(GL_TEXTURE_2D, callerTexture);
        // One RGB texel makes a row of 3 bytes; the default alignment of 4 would count 4 bytes a
        // row, more than the array holds.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glEnable(GL_TEXTURE_2D);
        ASSERT_TRUE(writeFileBytes("data/wood.bmp", encodeBmp24(8, 8, quadrantImage())));
    }

    // Draws the model over a black frame with the caller's texture bound and enabled.
    void drawFrame(const Model3ds& model, int mode) {
        // Bound and enabled anew for each frame, since a draw may leave texturing off or the
        // model's own texture bound, and a second frame in the same test must start like the
        // first.
        glBindTexture(GL_TEXTURE_2D, callerTexture);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        model.draw(mode);
        glFinish();
    }

    GLuint callerTexture = 0;
};

// The material is blue while its image has four colours, so a white result shows that the material
// colour was not used, and yellow shows that it did not tint the image.
const Material3dsSpec woodBmp = {"Wood", {0, 0, 255}, "wood.bmp"};

// The pixel near the upper left corner checks that the square fills the view, not just its centre.
TEST_F(Model3dsDrawingTest, UntexturedObjectShowsItsMaterialColourWithTexturingOff) {
    std::unique_ptr<Model3ds> model =
        build(encodeModel3ds({squareMesh("box", "Red")}, {redMaterial}));
    for (int mode : {drawUntextured, drawOwnTextures}) {
        drawFrame(*model, mode);
        EXPECT_EQ(platform.pixel(32, 32), red) << mode;
        EXPECT_EQ(platform.pixel(2, 61), red) << mode;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << mode;
    }
}

// Green is the texel times white. Had the material's red stayed in force, modulating the green
// texel by it would give black.
TEST_F(Model3dsDrawingTest, UntexturedObjectInCallerModeIsWhiteUnderTheCallersTexture) {
    std::unique_ptr<Model3ds> model =
        build(encodeModel3ds({squareMesh("box", "Red")}, {redMaterial}));
    drawFrame(*model, drawCallerTexture);

    EXPECT_EQ(platform.pixel(32, 32), green);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), callerTexture);
}

// Each sample lies in the middle of a quadrant: pixel 16 of 64 is u = 0.25, texel 2 of 8, whose
// neighbours have the same colour, so filtering cannot change the result.
TEST_F(Model3dsDrawingTest, TexturedObjectInOwnModeShowsItsOwnTextureAsMapped) {
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({squareMesh("box", "Wood")}, {woodBmp}));
    ASSERT_EQ(loadFailed, 0);
    drawFrame(*model, drawOwnTextures);

    EXPECT_EQ(platform.pixel(16, 16), blue);
    EXPECT_EQ(platform.pixel(48, 16), yellow);
    EXPECT_EQ(platform.pixel(16, 48), cyan);
    EXPECT_EQ(platform.pixel(48, 48), magenta);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), model->textures[0]);
}

// The two samples would be blue and magenta if the model's own texture were used.
TEST_F(Model3dsDrawingTest, TexturedObjectInCallerModeKeepsTheCallersTexture) {
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({squareMesh("box", "Wood")}, {woodBmp}));
    drawFrame(*model, drawCallerTexture);

    EXPECT_EQ(platform.pixel(16, 16), green);
    EXPECT_EQ(platform.pixel(48, 48), green);
    EXPECT_EQ(boundTexture(), callerTexture);
}

TEST_F(Model3dsDrawingTest, TexturedObjectInUntexturedModeIsWhite) {
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({squareMesh("box", "Wood")}, {woodBmp}));
    drawFrame(*model, drawUntextured);

    EXPECT_EQ(platform.pixel(16, 16), white);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// The group names a material the file does not hold, which gives index -1, not the first
// material's red.
TEST_F(Model3dsDrawingTest, ObjectWhoseMaterialMatchedNothingIsWhiteInEveryMode) {
    std::unique_ptr<Model3ds> model =
        build(encodeModel3ds({squareMesh("box", "Blue")}, {redMaterial}));
    ASSERT_EQ(model->objects[0].materialIndex, -1);
    for (int mode : {drawUntextured, drawOwnTextures}) {
        drawFrame(*model, mode);
        EXPECT_EQ(platform.pixel(32, 32), white) << mode;
    }
    // The caller's mode is drawn without drawFrame and with texturing off, because the green
    // texture would otherwise hide the white.
    glDisable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    model->draw(drawCallerTexture);
    glFinish();
    EXPECT_EQ(platform.pixel(32, 32), white);
}

// The empty name leaves the object without a material group, so its index stays 0. The second
// material is there to show that the first one is taken.
TEST_F(Model3dsDrawingTest, ObjectWithoutAGroupTakesTheFirstMaterialsColour) {
    std::unique_ptr<Model3ds> model =
        build(encodeModel3ds({squareMesh("box", "")}, {redMaterial, {"Blue", {0, 0, 255}, ""}}));
    for (int mode : {drawUntextured, drawOwnTextures}) {
        drawFrame(*model, mode);
        EXPECT_EQ(platform.pixel(32, 32), red) << mode;
    }
}

TEST_F(Model3dsDrawingTest, TexturedObjectWhoseLastGroupMatchedNothingDrawsWithoutATexture) {
    Mesh3dsSpec mesh = squareMesh("box", "Wood");
    // In the encoded object, children[0] is the mesh and its children[1] the face list, where
    // material groups belong. The chunk is changed by hand because a Mesh3dsSpec names only one
    // material.
    Chunk3ds object = meshObjectChunk3ds(mesh);
    // A second group naming no material: the index becomes -1, textured stays 1.
    object.children[0].children[1].add(Chunk3ds(0x4130).text("Nothing").u16(0));
    Bytes file = primaryFile({editorChunk3ds({materialChunk3ds(woodBmp), object})});
    std::unique_ptr<Model3ds> model = build(file);
    ASSERT_EQ(model->objects[0].materialIndex, -1);
    ASSERT_EQ(model->objects[0].textured, 1);
    drawFrame(*model, drawOwnTextures);

    EXPECT_EQ(platform.pixel(32, 32), white);
    // With index -1 there is no texture to choose although textured is 1, so texture 0 must be
    // bound, not the caller's.
    EXPECT_EQ(boundTexture(), 0u);
}

// The colour set before the draw must still be current after it, and the samples on every seventh
// row and column must still show the cleared black.
TEST_F(Model3dsDrawingTest, ModelFromAMissingFileDrawsNothingAndTouchesNoState) {
    Model3ds model("missing.3ds");
    glColor3f(0.5f, 0.25f, 0.75f);
    drawFrame(model, drawOwnTextures);

    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[1], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), callerTexture);
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 7) ASSERT_EQ(platform.pixel(x, y), black) << x << "," << y;
}
