// Whole frames of the scene built from the shipped data, on an offscreen context: the start-up
// projector, the pane and sprite at the centre, the stained glass on the far wall, the image
// following the camera on U and narrowing with keypad plus, textured layers only, wireframe,
// lighting, the HUD and the help panel, the nine models, and the frame's rates.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/virtual_keys.h"
#include "gfx/gl_state.h"
#include "gfx/texture_loader.h"
#include "scene/help_panel.h"
#include "tests/scene/scene_fixture.h"

namespace {

constexpr int centreX = screenWidth / 2;
constexpr int centreY = screenHeight / 2;

TEST_F(SceneTest, StartUpPutsTheProjectorAtTheResetPoseAndTheViewerAtFourteen) {
    EXPECT_FLOAT_EQ(scene->projector().glassDistance, 8.0f);
    EXPECT_EQ(scene->projector().lightPosition, (std::array<float, 4>{0, 0, 8, 1}));
    EXPECT_NEAR(scene->projector().glassCorners[0].x, -0.4f, 1e-6f);
    EXPECT_NEAR(scene->projector().glassCorners[0].z, 7.36f, 1e-6f);
    EXPECT_NEAR(scene->projector().spotCorners[2].y, 0.2f, 1e-6f);
    const Matrix4 inverseView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 8, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(scene->projector().projectorInverse[i], inverseView[i], 1e-5f);
    EXPECT_FLOAT_EQ(scene->camera->position.z, 14.0f);
    EXPECT_FLOAT_EQ(scene->camera->direction.z, -1.0f);
    EXPECT_FLOAT_EQ(scene->frameRate, 200.0f);
    EXPECT_NE(scene->projector().glassTexture, 0u);
    EXPECT_NE(scene->spotTexture, 0u);
    EXPECT_TRUE(edgeClampSupported);  // Mesa names the edge-clamp extensions
    EXPECT_EQ(platform.cursorX, 400);
}

TEST_F(SceneTest, PaneAndSpriteAreAtTheScreenCentre) {
    lasting.modelIndex = noModel;
    settle();
    Picture withBoth = picture();
    scene->projector().glassCorners.fill(Vector3{});
    frame();
    Picture withSprite = picture();  // the pane hid the sprite, which lies behind it
    scene->projector().spotCorners.fill(Vector3{});
    frame();
    Picture withNeither = picture();

    Difference pane = difference(withBoth, withSprite);
    EXPECT_NEAR(pane.centreX(), centreX, 3.0);
    EXPECT_NEAR(pane.centreY(), centreY, 3.0);
    // 0.8 wide at 6.64 from the eye: 87 pixels on a 600-pixel, 45-degree view.
    EXPECT_GT(pane.right - pane.left, 60);
    EXPECT_LE(pane.right - pane.left, 90);

    Difference sprite = difference(withSprite, withNeither);
    EXPECT_NEAR(sprite.centreX(), centreX, 3.0);
    EXPECT_NEAR(sprite.centreY(), centreY, 3.0);
    EXPECT_GT(sprite.count, 50);
    EXPECT_LE(sprite.right - sprite.left, 50);  // 0.4 wide at 6 from the eye: 48 pixels
}

// Pixels of the far wall whose colour is strongly red, blue, green or yellow.
struct Saturated {
    int red = 0, blue = 0, green = 0, yellow = 0;
};

Saturated saturatedPixels(const Picture& p) {
    Saturated s;
    for (int y = 100; y < 500; ++y) {
        for (int x = 200; x < 600; ++x) {
            auto [r, g, b] = p.at(x, y);
            if (r > g + 80 && r > b + 80) ++s.red;
            if (b > r + 80 && b > g + 40) ++s.blue;
            if (g > r + 60 && g > b + 60) ++s.green;
            if (r > b + 80 && g > b + 80) ++s.yellow;
        }
    }
    return s;
}

TEST_F(SceneTest, StainedGlassColoursAppearOnTheFarWall) {
    lasting.modelIndex = noModel;
    settle();
    hidePaneAndSprite();
    frame();
    Picture withGlass = picture();
    GLuint black = plainTexture({0, 0, 0});
    GLuint glass = scene->projector().glassTexture;
    scene->projector().glassTexture = black;
    frame();
    Picture withoutGlass = picture();
    scene->projector().glassTexture = glass;
    glDeleteTextures(1, &black);

    Saturated lit = saturatedPixels(withGlass);
    Saturated plain = saturatedPixels(withoutGlass);
    EXPECT_GT(lit.red, 2000);
    EXPECT_GT(lit.blue, 2000);
    EXPECT_GT(lit.green, 200);
    EXPECT_GT(lit.yellow, 2000);
    EXPECT_LT(plain.red + plain.blue + plain.green + plain.yellow, 100);
    // The image is centred on the projector's axis, the viewer's axis at start-up.
    Difference image = difference(withGlass, withoutGlass);
    EXPECT_NEAR(image.centreX(), centreX, 8.0);
    EXPECT_NEAR(image.centreY(), centreY, 8.0);
}

TEST_F(SceneTest, TheRoomTakesTheImageInGreyAndItsOwnTexturesAtHalfStrength) {
    lasting.modelIndex = noModel;
    settle();
    hidePaneAndSprite();
    GLuint white = plainTexture({255, 255, 255});
    GLuint black = plainTexture({0, 0, 0});
    std::vector<GLuint> ownTextures;
    auto setRoomTextures = [&](GLuint texture) {
        for (DxfLayer& layer : scene->walls->layers) {
            if (layer.flag) layer.texture = texture;
        }
    };
    for (const DxfLayer& layer : scene->walls->layers) ownTextures.push_back(layer.texture);
    GLuint glass = scene->projector().glassTexture;
    auto roomWith = [&](GLuint image, GLuint own) {
        scene->projector().glassTexture = image;
        setRoomTextures(own);
        frame();
        return picture();
    };
    Picture imageOnly = roomWith(white, black);
    Picture ownOnly = roomWith(black, white);
    scene->projector().glassTexture = glass;
    for (std::size_t i = 0; i < ownTextures.size(); ++i)
        scene->walls->layers[i].texture = ownTextures[i];
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &black);

    // The far wall, a side wall, the floor and the ceiling.
    const std::array<int, 2> points[] = {{400, 300}, {250, 420}, {30, 300}, {400, 10}, {400, 560}};
    for (auto [x, y] : points) {
        for (int c : imageOnly.at(x, y)) EXPECT_NEAR(c, 204, 1) << x << ", " << y;  // 0.8 white
        for (int c : ownOnly.at(x, y)) EXPECT_NEAR(c, 128, 1) << x << ", " << y;    // 0.5 white
    }
}

// The projected image as a white square in the middle of black: where it falls shows where
// the projector points and how wide it spreads.
class MarkedImage : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        lasting.modelIndex = noModel;
        marker = makeTexture(32, [](int x, int y) {
            bool inside = x >= 12 && x < 20 && y >= 12 && y < 20;
            return inside ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        });
        black = plainTexture({0, 0, 0});
        scene->projector().glassTexture = marker;
        settle();
    }
    void TearDown() override {
        glDeleteTextures(1, &marker);
        glDeleteTextures(1, &black);
        scene->projector().glassTexture =
            0;  // the scene's own image was replaced and goes with the context
        SceneTest::TearDown();
    }
    // Where the white square falls in the next frame, with the pane and the sprite hidden.
    Difference markedSquare() {
        hidePaneAndSprite();
        scene->projector().glassTexture = marker;
        frame();
        Picture marked = picture();
        scene->projector().glassTexture = black;
        frame();
        Picture unmarked = picture();
        scene->projector().glassTexture = marker;
        return difference(marked, unmarked, 20);
    }

    GLuint marker = 0;
    GLuint black = 0;
};

TEST_F(MarkedImage, HoldingUAfterTurningMovesTheImageWithTheCamera) {
    Difference before = markedSquare();
    EXPECT_NEAR(before.centreX(), centreX, 4.0);
    EXPECT_NEAR(before.centreY(), centreY, 4.0);

    Camera viewer = *scene->camera;
    platform.cursorX = centreX + 40;  // yaw 0.2: 11.3 degrees to the right
    inputState.keys['U'] = 1;
    frame();
    inputState.keys['U'] = 0;
    EXPECT_EQ(scene->projector().lightPosition, (std::array<float, 4>{0, 0, 14, 1}));
    *scene->camera = viewer;  // look again from where the square was seen

    Difference after = markedSquare();
    EXPECT_GT(after.centreX(), before.centreX() + 60);
    EXPECT_NEAR(after.centreY(), before.centreY(), 6.0);
}

TEST_F(MarkedImage, KeypadPlusOverManyFramesNarrowsTheImage) {
    Difference wide = markedSquare();
    std::array<Vector3, 4> pane = scene->projector().glassCorners;
    inputState.keys[VK_ADD] = 1;
    for (int i = 0; i < 100; ++i) frame();  // 2 units a second for one second
    inputState.keys[VK_ADD] = 0;
    EXPECT_NEAR(scene->projector().glassDistance, 8.0f + 2.0f, 0.05f);

    Difference narrow = markedSquare();
    double ratio = double(narrow.right - narrow.left) / double(wide.right - wide.left);
    EXPECT_NEAR(ratio, 8.0 / 10.0, 0.06);
    EXPECT_NEAR(narrow.centreX(), wide.centreX(), 3.0);
    // The pane keeps its place until the next projector update.
    EXPECT_EQ(scene->projector().glassCorners[0].z, pane[0].z);
}

TEST_F(SceneTest, OnADxfSolidTheImageFallsOnlyOnTexturedLayers) {
    // The octahedron has four faces on a textured layer and four on the untextured "plain".
    const int octahedron = firstSolidModel + 3;
    freezeModel({30.0f, 60.0f, 0.0f});
    hidePaneAndSprite();
    GLuint white = plainTexture({255, 255, 255});
    GLuint black = plainTexture({0, 0, 0});
    GLuint glass = scene->projector().glassTexture;
    auto frameWith = [&](int model, GLuint image) {
        lasting.modelIndex = model;
        scene->projector().glassTexture = image;
        frame();
        return picture();
    };
    Picture roomOnly = frameWith(noModel, black);
    Picture lightImage = frameWith(octahedron, white);
    Picture darkImage = frameWith(octahedron, black);
    scene->projector().glassTexture = glass;
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &black);

    int textured = 0, untextured = 0, other = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (!differs(darkImage.at(x, y), roomOnly.at(x, y), 2)) continue;  // not the solid
            if (differs(lightImage.at(x, y), darkImage.at(x, y), 2)) {
                ++textured;
            } else if (lightImage.at(x, y) == Rgb{255, 255, 255}) {
                ++untextured;  // 0.8 grey in both passes, whatever the image
            } else {
                ++other;
            }
        }
    }
    EXPECT_GT(textured, 1000);
    EXPECT_GT(untextured, 1000);
    EXPECT_LT(other, (textured + untextured) / 50);
}

int blackPixels(const Picture& p) {
    int count = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) count += p.brightness(x, y) == 0;
    }
    return count;
}

TEST_F(SceneTest, PGivesWireframe) {
    settle();
    Picture filled = picture();
    inputState.keys['P'] = 1;
    frame();
    Picture outlines = picture();
    EXPECT_TRUE(scene->wireframe);
    EXPECT_EQ(inputState.keys['P'], 0);
    EXPECT_LT(blackPixels(filled), screenWidth * screenHeight / 20);
    EXPECT_GT(blackPixels(outlines), screenWidth * screenHeight / 2);
    // The text after the scene is drawn filled again.
    GLint mode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
}

TEST_F(SceneTest, LChangesTheShadingOfTheModelOnly) {
    freezeModel();
    lasting.modelIndex = sphereModel;
    settle();
    Picture unlit = picture();
    inputState.keys['L'] = 1;
    frame();
    Picture lit = picture();
    EXPECT_TRUE(scene->lightingOn);
    EXPECT_EQ(inputState.keys['L'], 0);

    Difference change = difference(unlit, lit, 6);
    EXPECT_GT(change.count, 5000);
    // The sphere of radius 2 at 14 from the eye spans about 190 pixels at the centre.
    EXPECT_NEAR(change.centreX(), centreX, 10.0);
    EXPECT_NEAR(change.centreY(), centreY, 10.0);
    EXPECT_LT(change.right - change.left, 220);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));  // left off for the text and the next frame
}

// Pixels in a box of the picture that are pure white, as the font's white glyph texels are.
int whitePixels(const Picture& p, int left, int bottom, int right, int top) {
    int count = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) count += p.at(x, y) == Rgb{255, 255, 255};
    }
    return count;
}

TEST_F(SceneTest, TheHudLinesAreDrawnInTheTopLeftCorner) {
    lasting.modelIndex = noModel;
    frame(0.05);
    frame(0.05);  // a slow frame is shown at once: "20."
    Picture twenty = picture();
    frame(0.08);  // "12.5"
    Picture twelveAndAHalf = picture();

    Difference rate = difference(twenty, twelveAndAHalf);
    EXPECT_GT(rate.count, 20);
    EXPECT_GE(rate.bottom, 584);  // row 0: the top 16 pixels
    EXPECT_LT(rate.right, 4 * 11 + 16);
    EXPECT_FLOAT_EQ(scene->shownFrameRate, 12.5f);

    // Row 1 holds the glass distance, "8.".
    EXPECT_GT(whitePixels(twenty, 0, 568, 2 * 11 + 5, 584), 10);
    EXPECT_EQ(whitePixels(twenty, 600, 568, 800, 600), 0);
}

TEST_F(SceneTest, HDarkensTheHelpBandAndFillsItWithText) {
    lasting.modelIndex = noModel;
    settle();
    Picture plain = picture();
    inputState.keys['H'] = 1;
    frame();
    Picture help = picture();
    EXPECT_EQ(inputState.keys['H'], 1);  // held, not a toggle

    int darkened = 0, text = 0, band = 0;
    for (int y = helpBandBottom + 1; y < helpBandTop; ++y) {
        for (int x = 0; x < screenWidth; ++x, ++band) {
            Rgb before = plain.at(x, y), after = help.at(x, y);
            Rgb expected = {before[0] * 4 / 10, before[1] * 4 / 10, before[2] * 4 / 10};
            if (!differs(after, expected, 3)) ++darkened;
            if (after[0] + after[1] + after[2] > expected[0] + expected[1] + expected[2] + 300) {
                ++text;
            }
        }
    }
    EXPECT_GT(darkened, band * 8 / 10);
    EXPECT_GT(text, 5000);
    // Above and below the band nothing changes.
    for (int y : {helpBandBottom - 12, helpBandTop + 4, 565}) {
        for (int x = 100; x < screenWidth; x += 7) {
            EXPECT_FALSE(differs(plain.at(x, y), help.at(x, y), 2)) << x << ", " << y;
        }
    }
}

// The columns of the band where the help's text shows, bright above the darkened scene.
struct TextColumns {
    int left = screenWidth;
    int right = -1;
};

TextColumns helpTextColumns(const Picture& plain, const Picture& help) {
    TextColumns columns;
    for (int y = helpBandBottom; y < helpBandTop; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            Rgb before = plain.at(x, y), after = help.at(x, y);
            if (after[0] + after[1] + after[2] >
                (before[0] + before[1] + before[2]) * 4 / 10 + 150) {
                columns.left = std::min(columns.left, x);
                columns.right = std::max(columns.right, x);
            }
        }
    }
    return columns;
}

TEST_F(SceneTest, HelpTextStaysInsideTheMarginsInBothLanguages) {
    lasting.modelIndex = noModel;
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Slovak");
        settings.english = english;
        settle();
        Picture plain = picture();
        inputState.keys['H'] = 1;
        frame();
        Picture help = picture();
        inputState.keys['H'] = 0;

        TextColumns columns = helpTextColumns(plain, help);
        int leftMargin = columns.left;
        int rightMargin = screenWidth - 1 - columns.right;
        EXPECT_GE(leftMargin, 20);
        EXPECT_LE(leftMargin, 24);
        // The longest lines end within a character of the right margin, never past it;
        // filtering may blur their edge by a pixel.
        EXPECT_GE(rightMargin, leftMargin - 1);
        EXPECT_LE(rightMargin, leftMargin + 11);
    }
}

TEST_F(SceneTest, CtrlLWhileHIsHeldSwitchesTheVisiblePanelAtOnce) {
    lasting.modelIndex = noModel;
    settle();
    inputState.keys['H'] = 1;
    frame();
    Picture english = picture();
    inputState.keys['L'] = 1;
    inputState.keys[VK_CONTROL] = 1;
    frame();
    Picture slovak = picture();
    EXPECT_FALSE(settings.english);
    EXPECT_FALSE(scene->lightingOn);
    Difference change = difference(english, slovak);
    EXPECT_GT(change.count, 1000);
    EXPECT_GE(change.bottom, helpBandBottom);
    EXPECT_LE(change.top, helpBandTop);
}

// The help's lines are kept as a picture of the window's pixels, so a new window size takes
// it again; so does the other language (above).
TEST_F(SceneTest, AResizeWhileHIsHeldTakesTheHelpsPictureAgainAtTheNewSize) {
    lasting.modelIndex = noModel;
    inputState.keys['H'] = 1;
    frame();
    EXPECT_TRUE(scene->helpLayer.holds(screenWidth, screenHeight, 1));
    platform.resizeClient(640, 480);
    resize(*scene, 640, 480);
    frame();
    EXPECT_TRUE(scene->helpLayer.holds(640, 480, 1));
    EXPECT_FALSE(scene->helpLayer.holds(screenWidth, screenHeight, 1));
}

TEST_F(SceneTest, AllNineModelsDrawSomethingDifferent) {
    freezeModel();
    std::vector<Picture> pictures;
    for (int model = 0; model < modelCount; ++model) {
        lasting.modelIndex = model;
        frame();
        pictures.push_back(picture());
    }
    for (int a = 0; a < modelCount; ++a) {
        for (int b = a + 1; b < modelCount; ++b) {
            EXPECT_GT(difference(pictures[a], pictures[b]).count, 500) << a << " and " << b;
        }
    }
}

TEST_F(SceneTest, SpaceChoosesTheNextModelAfterTheFrameIsDrawn) {
    inputState.keys[VK_SPACE] = 1;
    frame();
    EXPECT_EQ(lasting.modelIndex, sphereModel);
    EXPECT_EQ(inputState.keys[VK_SPACE], 0);
    inputState.keys[VK_BACK] = 1;
    frame();
    frame();
    EXPECT_EQ(lasting.modelIndex, ringModel);
}

TEST_F(SceneTest, EveryStepUsesThePreviousFramesRateStartingAt200) {
    lasting.rotationAngle = {0.0f, 0.0f, 0.0f};
    platform.counterValue += platform.frequency / 2;  // half a second of loading
    frame(0.0);
    EXPECT_NEAR(lasting.rotationAngle.y, 45.0f / 200.0f, 1e-4f);
    EXPECT_NEAR(scene->frameRate, 2.0f, 1e-4f);  // measured over the first frame
    frame(0.0);
    EXPECT_NEAR(lasting.rotationAngle.y, 45.0f / 200.0f + 45.0f / 2.0f, 1e-3f);
}

TEST_F(SceneTest, RResetsTheAnglesAndTheCameraButNotTheProjector) {
    settle();
    scene->camera->position = {1, 2, 3};
    std::array<Vector3, 4> pane = scene->projector().glassCorners;
    inputState.keys['R'] = 1;
    frame();
    EXPECT_NEAR(lasting.rotationAngle.x, 0.0f, 1e-5f);
    EXPECT_NEAR(lasting.rotationAngle.y, 45.0f / 100.0f, 1e-3f);  // reset, then one step of 1/100 s
    EXPECT_FLOAT_EQ(scene->camera->position.z, 8.0f);
    EXPECT_EQ(inputState.keys['R'], 0);
    EXPECT_EQ(scene->projector().glassCorners[0].z, pane[0].z);
}

TEST_F(SceneTest, UAfterChangingTheDistancePlacesThePaneAtTheNewDistance) {
    settle();
    scene->projector().glassDistance = 20.0f;
    inputState.keys['U'] = 1;
    frame();
    frame();
    EXPECT_EQ(inputState.keys['U'], 1);  // held, not cleared
    EXPECT_EQ(scene->projector().lightPosition, (std::array<float, 4>{0, 0, 14, 1}));
    EXPECT_NEAR(scene->projector().glassCorners[0].z, 14.0f - 0.08f * 20.0f, 1e-5f);
    EXPECT_NEAR(scene->projector().projectorInverse[14], 14.0f, 1e-5f);
}

TEST_F(SceneTest, ZeroGlassDistancePutsOnlyFiniteEyePlanesIntoGl) {
    settle();
    while (glGetError() != GL_NO_ERROR) {
    }
    scene->projector().glassDistance = 0.0f;
    frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The planes as GL keeps them, in eye coordinates of the frame that gave them.
    for (GLenum coordinate : {GL_S, GL_T, GL_Q}) {
        GLfloat plane[4] = {};
        glGetTexGenfv(coordinate, GL_EYE_PLANE, plane);
        for (float v : plane) EXPECT_TRUE(std::isfinite(v)) << coordinate;
    }
    scene->projector().glassDistance = -3.0f;  // below zero the frame goes on as well
    frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneTest, FSavesTheFrameAndClearsTheKey) {
    DataCopy directory;
    settle();
    inputState.keys['F'] = 1;
    frame();
    EXPECT_EQ(inputState.keys['F'], 0);
    EXPECT_EQ(std::filesystem::file_size("screen00.raw"), 3u * screenWidth * screenHeight);
}

}  // namespace
