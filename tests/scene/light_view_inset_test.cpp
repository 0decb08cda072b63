// The light's-view inset on whole frames of the shipped scene: I shows in the bottom right
// quarter the texture the room receives (the slide with the sphere's shadow, or the plain slide
// where there is no shadow), framed and captioned, and I again gives back the frame as it was;
// a rebuilt scene keeps it shown.
#include "scene/light_view_inset.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/input_state.h"
#include "core/settings.h"
#include "gfx/gl_state.h"
#include "tests/scene/scene_fixture.h"

namespace {

// A slide whose four quarters differ, so that a turned or mirrored inset shows: red at the
// bottom left, green at the bottom right, blue at the top left, white at the top right.
Rgb quarterColour(int x, int y, int side) {
    bool right = x >= side / 2, top = y >= side / 2;
    if (top) return right ? Rgb{255, 255, 255} : Rgb{0, 0, 255};
    return right ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
}

constexpr int slideSide = 256;
const Rgb frameColour = {204, 204, 204};

// Mean colour of a rectangle of pixels, given by a lookup of one.
template <typename Lookup>
std::array<double, 3> meanColour(Lookup at, int left, int bottom, int right, int top) {
    std::array<double, 3> sum{};
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += at(x, y)[c];
    const double count = double(right - left) * double(top - bottom);
    for (double& s : sum) s /= count;
    return sum;
}

// The mean colour of the texels over a rectangle of texel space whose edges may fall
// inside texels, each texel weighed by the share of it the rectangle covers.
std::array<double, 3> texelMean(const TextureLevel& texels, double left, double bottom,
                                double right, double top) {
    auto overlap = [](int texel, double from, double to) {
        return std::max(0.0, std::min(to, texel + 1.0) - std::max(from, double(texel)));
    };
    std::array<double, 3> sum{};
    double weights = 0.0;
    for (int y = int(bottom); y < int(std::ceil(top)); ++y) {
        for (int x = int(left); x < int(std::ceil(right)); ++x) {
            double weight = overlap(x, left, right) * overlap(y, bottom, top);
            for (int c = 0; c < 3; ++c) sum[c] += weight * texels.at(x, y)[c];
            weights += weight;
        }
    }
    for (double& s : sum) s /= weights;
    return sum;
}

// What the light's view holds, texel by texel: the picture, darkened by the mask where there
// is one, at the finer of the two sides (the coarser one's nearest texel for each).
TextureLevel castTexels(const LightView& view) {
    TextureLevel picture = TextureLevel::read(view.picture);
    if (view.mask == 0) return picture;
    TextureLevel mask = TextureLevel::read(view.mask);
    TextureLevel cast;
    cast.side = std::max(picture.side, mask.side);
    cast.rgb.resize(std::size_t(cast.side) * cast.side * 3);
    for (int y = 0; y < cast.side; ++y) {
        for (int x = 0; x < cast.side; ++x) {
            Rgb p = picture.at(x * picture.side / cast.side, y * picture.side / cast.side);
            Rgb m = mask.at(x * mask.side / cast.side, y * mask.side / cast.side);
            for (int c = 0; c < 3; ++c)
                cast.rgb[(std::size_t(y) * cast.side + x) * 3 + c] =
                    std::uint8_t(p[c] * m[c] / 255);
        }
    }
    return cast;
}

// The inset, cut into a grid of blocks, against the light's view cut into the same grid: each
// block's mean colour matches the mean of the texels it shows, whatever filter scaled them.
// The outermost blocks, which hold the frame, are left out. Returns the largest difference.
double largestBlockDifference(const Picture& p, const InsetSquare& square, const LightView& view) {
    constexpr int blocks = 10;
    TextureLevel texels = castTexels(view);
    const double texelsPerBlock = double(texels.side) / blocks;
    double largest = 0.0;
    for (int by = 1; by < blocks - 1; ++by) {
        for (int bx = 1; bx < blocks - 1; ++bx) {
            auto edge = [&](int b) { return b * square.side / blocks; };
            auto shown = meanColour([&](int x, int y) { return p.at(x, y); },
                                    square.left + edge(bx), square.bottom + edge(by),
                                    square.left + edge(bx + 1), square.bottom + edge(by + 1));
            auto held = texelMean(texels, bx * texelsPerBlock, by * texelsPerBlock,
                                  (bx + 1) * texelsPerBlock, (by + 1) * texelsPerBlock);
            for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(shown[c] - held[c]));
        }
    }
    return largest;
}

// The centre of the inset: the middle of the light's view, where the sphere at the origin
// blocks the light.
double insetCentreBrightness(const Picture& p, const InsetSquare& square) {
    int cx = square.left + square.side / 2, cy = square.bottom + square.side / 2;
    auto mean =
        meanColour([&](int x, int y) { return p.at(x, y); }, cx - 4, cy - 4, cx + 5, cy + 5);
    return mean[0] + mean[1] + mean[2];
}

// The sphere, still, under a slide of four coloured quarters.
class LightViewInsetTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        lasting.modelIndex = sphereModel;
        freezeModel();
        quarters =
            makeTexture(slideSide, [](int x, int y) { return quarterColour(x, y, slideSide); });
        shippedSlide = scene->projector().glassTexture;
        scene->projector().glassTexture = quarters;
        settle();
    }
    void TearDown() override {
        if (scene) scene->projector().glassTexture = shippedSlide;
        glDeleteTextures(1, &quarters);
        SceneTest::TearDown();
    }
    void pressI() {
        inputState.keys['I'] = 1;
        frame();
    }
    InsetSquare square() const { return lightViewSquare(screenWidth, screenHeight); }

    GLuint quarters = 0;
    GLuint shippedSlide = 0;
};

TEST_F(LightViewInsetTest, TheInsetIsASquareAQuarterOfTheWidthInTheBottomRightCorner) {
    InsetSquare s = square();
    EXPECT_EQ(s.side, 200);
    EXPECT_EQ(s.left, 600);
    EXPECT_EQ(s.bottom, 0);
    InsetSquare flat = lightViewSquare(1000, 120);  // no room for a quarter of the width
    EXPECT_EQ(flat.side, 120);
    EXPECT_EQ(flat.left, 880);
    EXPECT_EQ(lightViewSquare(800, 0).side, 0);
}

// Both ways of keeping the light's view: a framebuffer object's mask over the slide, and the
// slide with the shadow copied from the back buffer.
TEST_F(LightViewInsetTest, IShowsTheShadowTextureScaledWithTheSpheresShadowInTheMiddle) {
    ASSERT_FALSE(lasting.lightViewShown);
    pressI();
    EXPECT_TRUE(lasting.lightViewShown);
    EXPECT_EQ(inputState.keys['I'], 0);
    for (bool backBuffer : {false, true}) {
        SCOPED_TRACE(backBuffer ? "back buffer" : "framebuffer object");
        if (backBuffer) {
            scene->useBackBufferForShadow();
            frame();
        }
        Picture p = picture();
        InsetSquare s = square();
        // The shadow's own texture: the light's view itself, or the mask over the slide.
        LightView view = scene->lightView();
        if (backBuffer) {
            EXPECT_EQ(view.mask, 0u);
        }
        ASSERT_TRUE(view.picture == scene->projector().shadowTexture ||
                    view.mask == scene->projector().shadowTexture);

        EXPECT_LT(largestBlockDifference(p, s, view), 3.0);
        EXPECT_LT(insetCentreBrightness(p, s), 30.0);
        // Each quarter of the slide in its own corner, inside the frame.
        const int near = 12, far = s.side - 12;
        EXPECT_FALSE(differs(p.at(s.left + near, near), {255, 0, 0}, 3));
        EXPECT_FALSE(differs(p.at(s.left + far, near), {0, 255, 0}, 3));
        EXPECT_FALSE(differs(p.at(s.left + near, far), {0, 0, 255}, 3));
        EXPECT_FALSE(differs(p.at(s.left + far, far), {255, 255, 255}, 3));
        // The frame on all four edges.
        const int edges[][2] = {{s.left, 100}, {s.left + 1, 100}, {799, 100}, {700, 0}, {700, 199}};
        for (const auto& [x, y] : edges) {
            EXPECT_FALSE(differs(p.at(x, y), frameColour, 1)) << x << ", " << y;
        }
    }
}

// Where the room takes the plain slide, so does the inset: T off, no model, and a window too
// small for the light's view where it is drawn in the back buffer (a context without
// framebuffer objects).
TEST_F(LightViewInsetTest, WithoutAShadowTheInsetShowsThePlainSlideAsTheRoomReceivesIt) {
    struct Case {
        const char* name;
        bool shadowOn;
        int model;
        int width, height;
        bool backBuffer;
    };
    const Case cases[] = {
        {"T off", false, sphereModel, screenWidth, screenHeight, false},
        {"no model", true, noModel, screenWidth, screenHeight, false},
        {"small window", true, sphereModel, 320, 240, true},
    };
    pressI();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->shadowOn = c.shadowOn;
        lasting.modelIndex = c.model;
        if (c.backBuffer) scene->useBackBufferForShadow();
        platform.resizeClient(c.width, c.height);
        resize(*scene, c.width, c.height);
        frame();
        Picture p = Picture::read(c.width, c.height);
        InsetSquare s = lightViewSquare(c.width, c.height);
        EXPECT_EQ(scene->lightView().picture, quarters);
        EXPECT_EQ(scene->lightView().mask, 0u);
        EXPECT_LT(largestBlockDifference(p, s, {quarters, 0}), 3.0);
        EXPECT_GT(insetCentreBrightness(p, s), 200.0);  // the quarters meet there, unshadowed
    }
}

TEST_F(LightViewInsetTest, IAgainHidesTheInsetAndGivesBackTheFrameAsItWas) {
    Picture today = picture();
    pressI();
    frame();  // a second frame with the inset: nothing of it reaches the next frame's drawing
    Picture shown = picture();
    pressI();
    EXPECT_FALSE(lasting.lightViewShown);
    Picture hidden = picture();

    EXPECT_EQ(difference(today, hidden, 0).count, 0);
    // Only the inset and its caption just above it change the frame.
    Difference inset = difference(today, shown, 0);
    EXPECT_GT(inset.count, 30000);
    EXPECT_GE(inset.left, 600);
    EXPECT_EQ(inset.bottom, 0);
    EXPECT_LE(inset.top, 200 + 32);
}

TEST_F(LightViewInsetTest, TheCaptionStandsJustAboveTheInsetInEitherLanguage) {
    pressI();
    Picture english = picture();
    settings.english = false;
    frame();
    Picture slovak = picture();
    pressI();
    Picture hidden = picture();

    // White glyphs above the inset's frame, within two rows of the text screen, right of its
    // left edge; they alone differ between the languages.
    auto whiteAbove = [](const Picture& p) {
        int count = 0;
        for (int y = 200; y < 200 + 32; ++y)
            for (int x = 600; x < screenWidth; ++x) count += p.at(x, y) == Rgb{255, 255, 255};
        return count;
    };
    EXPECT_GT(whiteAbove(english), 40);
    EXPECT_GT(whiteAbove(slovak), 40);
    EXPECT_EQ(whiteAbove(hidden), 0);
    Difference change = difference(english, slovak, 0);
    EXPECT_GT(change.count, 20);
    EXPECT_GE(change.bottom, 200);
    EXPECT_LE(change.top, 232);
    EXPECT_GE(change.left, 600);
}

// A fullscreen toggle builds the scene again; the inset stays as it was.
TEST_F(LightViewInsetTest, ARebuiltSceneKeepsTheInsetShown) {
    pressI();
    scene->projector().glassTexture = shippedSlide;
    scene.reset();
    scene = std::make_unique<Scene>();
    ASSERT_EQ(loadFailed, 0);
    shippedSlide = scene->projector().glassTexture;
    scene->projector().glassTexture = quarters;
    settle();
    EXPECT_TRUE(lasting.lightViewShown);
    Picture after = picture();
    EXPECT_FALSE(differs(after.at(600, 100), frameColour, 1));
    EXPECT_LT(largestBlockDifference(after, square(), scene->lightView()), 3.0);
}

}  // namespace
