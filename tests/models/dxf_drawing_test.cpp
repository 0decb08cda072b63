// Drawing a DXF model in the three drawing modes, checked on the pixels of an offscreen buffer.
#include <GL/gl.h>

#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "tests/models/dxf_fixture.h"
#include "tests/support/rgb.h"

namespace {

// Two unit faces side by side under a projection that maps x 0..2, y 0..1 onto the 64 x 64
// buffer: slot 0 ("plain", no texture) on the left half, slot 1 (the quarters image) on the
// right half.
class DxfDrawingTest : public DxfTest {
  protected:
    void SetUp() override {
        DxfTest::SetUp();
        writeBmp("quarters.bmp");
        model = load(encodeDxf({{"plain", unitSquare(0)}, {"quarters_bmp", unitSquare(1)}}));
        ASSERT_EQ(model->layers[0].flag, 0);
        ASSERT_EQ(model->layers[1].flag, 1);

        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 2, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Textured pixels show the texture itself, so that they tell textures and colours apart.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        bindCallerTexture();
        glColor3f(1, 1, 0);
    }

    // What the scene does before its projected pass: its own texture bound and enabled.
    void bindCallerTexture() {
        const GLubyte pixel[3] = {255, 0, 255};
        glGenTextures(1, &callerTexture);
        glBindTexture(GL_TEXTURE_2D, callerTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        glEnable(GL_TEXTURE_2D);
    }

    // The centres of the four quarters of the left and of the right face.
    struct Quarters {
        Rgb bottomLeft, bottomRight, topLeft, topRight;
    };
    // glFinish first: the renderer may still be working on the buffer.
    Quarters left() const {
        glFinish();
        return {platform.pixel(8, 16), platform.pixel(24, 16), platform.pixel(8, 48),
                platform.pixel(24, 48)};
    }
    Quarters right() const {
        glFinish();
        return {platform.pixel(40, 16), platform.pixel(56, 16), platform.pixel(40, 48),
                platform.pixel(56, 48)};
    }
    static void expectQuarters(const Quarters& got, const Quarters& expected) {
        EXPECT_EQ(got.bottomLeft, expected.bottomLeft);
        EXPECT_EQ(got.bottomRight, expected.bottomRight);
        EXPECT_EQ(got.topLeft, expected.topLeft);
        EXPECT_EQ(got.topRight, expected.topRight);
    }

    std::unique_ptr<DxfModel> model;
    GLuint callerTexture = 0;
};

}  // namespace

TEST_F(DxfDrawingTest, OwnTexturesShowUprightOnTexturedLayersOnly) {
    model->draw(drawOwnTextures);

    expectQuarters(left(), {yellow, yellow, yellow, yellow});
    expectQuarters(right(), {red, green, blue, white});
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), model->layers[1].texture);
}

TEST_F(DxfDrawingTest, CallerTextureFallsOnTexturedLayersOnly) {
    model->draw(drawCallerTexture);

    expectQuarters(left(), {yellow, yellow, yellow, yellow});
    expectQuarters(right(), {magenta, magenta, magenta, magenta});
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), callerTexture);
}

TEST_F(DxfDrawingTest, UntexturedModeDrawsEveryLayerInTheCallersColour) {
    model->draw(drawUntextured);

    expectQuarters(left(), {yellow, yellow, yellow, yellow});
    expectQuarters(right(), {yellow, yellow, yellow, yellow});
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(DxfDrawingTest, LayerColourReplacesTheCallersColourWhenNotBlack) {
    model->layers[0].colour = {0, 0, 1, 1};

    model->draw(drawOwnTextures);

    expectQuarters(left(), {blue, blue, blue, blue});
}

TEST_F(DxfDrawingTest, EachFaceCarriesItsNormal) {
    model->layers[1].faces[0].normal = {0, 1, 0};
    model->buildDrawingArrays();  // the drawing arrays take the changed face

    model->draw(drawUntextured);

    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 1.0f);
    EXPECT_EQ(normal[2], 0.0f);
}

TEST_F(DxfDrawingTest, EmptyModelLeavesTheTextureStateAlone) {
    auto empty = load(encodeDxf({}));

    empty->draw(drawUntextured);

    glFinish();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(platform.pixel(32, 32), black);
}

TEST_F(DxfDrawingTest, FaceIsSplitAlongTheDiagonalFromCornerOneToCornerThree) {
    // A dart: corner 4 lies inside the triangle 1, 2, 3, so only that triangle shows.
    auto dart = load(encodeDxf(
        {{"dart",
          {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}, Vector3{0.8f, 0.2f, 0}}}}));

    dart->draw(drawUntextured);
    glFinish();

    EXPECT_EQ(platform.pixel(16, 10), yellow);  // (0.5, 0.3): below the diagonal 1-3
    EXPECT_EQ(platform.pixel(6, 51), black);    // (0.2, 0.8): above it
}

TEST_F(DxfDrawingTest, TexturingIsOnAfterAnUntexturedLastLayerInTheTexturedModes) {
    auto lastPlain = load(encodeDxf({{"quarters_bmp", unitSquare(1)}, {"plain", unitSquare(0)}}));
    ASSERT_EQ(lastPlain->layers[1].flag, 0);

    for (int mode : {drawOwnTextures, drawCallerTexture, drawUntextured}) {
        lastPlain->draw(mode);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), mode != drawUntextured) << "mode " << mode;
    }
}
