// The projector as a real one behaves, on whole frames of the shipped scene: nothing behind the
// light takes the image, nothing outside the frustum takes its colours at any mipmap level,
// an own slide with bright edges lights only its frustum, the model casts its shadow on the
// room while it keeps the whole image itself (T switches the shadow), and V draws the
// frustum's edges, which end where they meet the room.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/vector_math.h"
#include "gfx/gl_state.h"
#include "scene/light_geometry.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/bmp_writer.h"

namespace {

constexpr int centreX = screenWidth / 2;
constexpr int centreY = screenHeight / 2;
const float tanHalfView = std::tan(22.5f * 3.14159265f / 180.0f);  // 45-degree vertical view

// Puts the camera at `from`, looking at `at`, the world's y axis up.
void lookFrom(Camera& camera, Vector3 from, Vector3 at) {
    Vector3 d = at - from;
    camera.position = from;
    camera.direction = d / length(d);
    Vector3 r = cross(camera.direction, {0.0f, 1.0f, 0.0f});
    camera.right = r / length(r);
    camera.up = cross(camera.right, camera.direction);
}

// Where the camera sees the world point `p` on the 800 x 600 screen, origin bottom left.
std::array<int, 2> screenPoint(const Camera& camera, Vector3 p) {
    Vector3 v = p - camera.position;
    float depth = dot(v, camera.direction);
    float aspect = float(screenWidth) / float(screenHeight);
    float x = dot(v, camera.right) / depth / (tanHalfView * aspect);
    float y = dot(v, camera.up) / depth / tanHalfView;
    return {int(std::lround(centreX * (1.0f + x))), int(std::lround(centreY * (1.0f + y)))};
}

// Mean brightness (0 to 765) of the 9 x 9 pixels about (x, y).
double patchBrightness(const Picture& p, int x, int y) {
    double sum = 0.0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) sum += p.brightness(x + dx, y + dy);
    return sum / 81.0;
}

// Pixels where two pictures differ, counted apart inside and outside a rectangle.
struct SplitCount {
    int inside = 0;
    int outside = 0;
};

SplitCount differingPixels(const Picture& a, const Picture& b, int left, int right, int bottom,
                           int top) {
    SplitCount c;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!differs(a.at(x, y), b.at(x, y), 2)) continue;
            bool in = x >= left && x <= right && y >= bottom && y <= top;
            ++(in ? c.inside : c.outside);
        }
    }
    return c;
}

// The scene with the pane and the sprite out of the way, seen once with its image and once
// with a black one in its place: where the two differ is exactly what the image lights.
class ProjectorTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (HasFatalFailure()) return;
        black = plainTexture({0, 0, 0});
    }
    void TearDown() override {
        glDeleteTextures(1, &black);
        SceneTest::TearDown();
    }
    Picture frameWithImage() {
        hidePaneAndSprite();
        frame();
        return picture();
    }
    Picture frameWithBlackImage() {
        GLuint glass = scene->projector().glassTexture;
        scene->projector().glassTexture = black;
        Picture p = frameWithImage();
        scene->projector().glassTexture = glass;
        return p;
    }
    // One frame with U held from where the camera stands now.
    void moveProjectorHere() {
        inputState.keys['U'] = 1;
        frame();
        inputState.keys['U'] = 0;
    }

    GLuint black = 0;
};

struct BehindCase {
    const char* name;
    int model;
    Vector3 projectorFrom, projectorAt;  // the camera's pose when U is held
    Vector3 viewFrom, viewAt;            // and when the picture is taken
};

TEST_F(ProjectorTest, NothingBehindTheLightTakesTheImage) {
    const BehindCase cases[] = {
        {"the back wall from the start position, turned round",
         noModel,
         {0, 0, 8},
         {0, 0, 0},
         {0, 0, 14},
         {0, 0, 20}},
        {"the left wall behind a projector turned to the right",
         noModel,
         {0, 0, 0},
         {10, 0, 0},
         {-4, 0, 0},
         {-10, 0, 0}},
        {"the floor behind a projector pointing up",
         noModel,
         {0, -6, 0},
         {0, 8, 0.01f},
         {0, 0, 0},
         {0, -8, 0.01f}},
        {"the back of a sphere with the light at its centre",
         sphereModel,
         {0, 0, 0},
         {0, 0, -8},
         {0, 0, 6},
         {0, 0, 0}},
        {"the far side of a cube the light stands in",
         firstSolidModel + 2,
         {0, 0, 0.5f},
         {0, 0, -8},
         {0, 0, 6},
         {0, 0, 0}},
    };
    freezeModel({0.0f, 0.0f, 0.0f});
    settle();
    for (const BehindCase& c : cases) {
        lasting.modelIndex = c.model;
        lookFrom(*scene->camera, c.projectorFrom, c.projectorAt);
        moveProjectorHere();
        lookFrom(*scene->camera, c.viewFrom, c.viewAt);
        Difference lit = difference(frameWithImage(), frameWithBlackImage());
        EXPECT_EQ(lit.count, 0) << c.name;
    }
}

TEST_F(ProjectorTest, TheImageInFrontOfTheLightIsUnchangedBySplittingAtTheLight) {
    // Looking at the far wall from beside the light, the whole rose lies in front of it.
    lasting.modelIndex = noModel;
    settle();
    Difference lit = difference(frameWithImage(), frameWithBlackImage());
    EXPECT_GT(lit.count, 100000);
    EXPECT_NEAR(lit.centreX(), centreX, 8.0);
    EXPECT_NEAR(lit.centreY(), centreY, 8.0);
}

// The side wall near the light's plane is seen at a grazing angle from the light, where the
// filter picks the coarsest mipmap levels and clamping repeats their edge texels.
TEST_F(ProjectorTest, AGrazingSideWallTakesNoColourOutsideTheFrustumAtAnyGlassDistance) {
    lasting.modelIndex = noModel;
    settle();
    lookFrom(*scene->camera, {0, 0, 8}, {10, 0, 8});  // the left half of the picture is z < 8
    for (float distance : {8.0f, 30.0f, 200.0f}) {
        scene->projector().glassDistance = distance;
        SplitCount lit = differingPixels(frameWithImage(), frameWithBlackImage(), 0, centreX - 1, 0,
                                         screenHeight - 1);
        EXPECT_EQ(lit.inside, 0) << "in front of the light, glass distance " << distance;
        EXPECT_EQ(lit.outside, 0) << "behind the light, glass distance " << distance;
    }
}

TEST_F(ProjectorTest, AnOwnSlideWithBrightEdgesLightsOnlyItsFrustum) {
    // A photograph-like slide: bright everywhere, brightest at its edges.
    scene.reset();
    DataCopy directory;
    const int side = 64;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int edge = std::min({x, y, side - 1 - x, side - 1 - y});
            auto level = static_cast<std::uint8_t>(255 - 2 * edge);
            rgb.insert(rgb.end(), {level, level, static_cast<std::uint8_t>(level / 2)});
        }
    }
    std::vector<std::uint8_t> file = encodeBmp24(side, side, rgb);
    std::ofstream("data/stained.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    scene = std::make_unique<Scene>();
    ASSERT_EQ(loadFailed, 0);
    lasting.modelIndex = noModel;
    settle();

    // At d = 16 the frustum meets the far wall (14 from the light, 20 from the viewer) in a
    // square of half side 14 * 5 / 16 = 4.375: 158 pixels about the centre.
    scene->projector().glassDistance = 16.0f;
    Picture lit = frameWithImage();
    Picture unlit = frameWithBlackImage();
    const int half = 158, rim = 4;
    SplitCount c = differingPixels(lit, unlit, centreX - half - rim, centreX + half + rim,
                                   centreY - half - rim, centreY + half + rim);
    EXPECT_EQ(c.outside, 0);
    EXPECT_GT(c.inside, 4 * (half - rim) * (half - rim));
    for (auto [x, y] : {std::array<int, 2>{centreX, centreY},
                        {centreX - half + 10, centreY - half + 10},
                        {centreX + half - 10, centreY + half - 10}}) {
        EXPECT_GT(lit.brightness(x, y), unlit.brightness(x, y) + 200) << x << ", " << y;
    }
}

// The sphere (radius 2 at the origin) between the start light at (0, 0, 8) and the far wall
// shades a disc of radius about 3.6 about the wall's centre. The viewer stands aside, so that
// it sees the wall at (-2, 0, -6) past the sphere.
TEST_F(ProjectorTest, TheSphereShadowsTheWallBehindItAndKeepsTheImageItselfUntilT) {
    lasting.modelIndex = sphereModel;
    freezeModel();
    settle();
    lookFrom(*scene->camera, {9, 0, 4}, {-2, 0, -6});
    const std::array<int, 2> sphere = screenPoint(*scene->camera, {0, 0, 0});
    ASSERT_GT(std::abs(sphere[0] - centreX), 60) << "the sphere hides the shadowed wall";

    Picture shadowed = frameWithImage();
    Picture unlit = frameWithBlackImage();
    inputState.keys['T'] = 1;
    Picture unshadowed = frameWithImage();
    EXPECT_FALSE(scene->shadowOn);
    EXPECT_EQ(inputState.keys['T'], 0);

    EXPECT_NEAR(patchBrightness(shadowed, centreX, centreY),
                patchBrightness(unlit, centreX, centreY), 3.0);
    EXPECT_GT(patchBrightness(unshadowed, centreX, centreY),
              patchBrightness(unlit, centreX, centreY) + 40.0);
    // The sphere takes the whole image in both.
    EXPECT_GT(patchBrightness(shadowed, sphere[0], sphere[1]),
              patchBrightness(unlit, sphere[0], sphere[1]) + 40.0);
    EXPECT_NEAR(patchBrightness(shadowed, sphere[0], sphere[1]),
                patchBrightness(unshadowed, sphere[0], sphere[1]), 1.0);

    inputState.keys['T'] = 1;
    frame();
    EXPECT_TRUE(scene->shadowOn);
}

// The sphere (radius 2 at the origin) under the start light (0, 0, 8) shades on the far wall a
// disc of radius 14 * 2 / sqrt(60) = 3.615, 130.9 pixels from the picture's centre, seen in a
// ring about the sphere itself (some 104 pixels across) from the start view. A grey image keeps
// every sum below white. In each row of the ring's lower right part, where the outline runs
// at about 45 degrees, the edge's place is measured to a fraction of a pixel: the first pixel
// outside the sphere plus the share of shadow in the pixels after it. It must follow the
// circle within 0.75 pixels and bend by less than a pixel from row to row; a light's view of
// 256 texels a side, each 2.5 pixels on the wall, strays from the circle by more than a pixel.
TEST_F(ProjectorTest, TheSpheresShadowOnTheFarWallHasASmoothOutlineInItsPlace) {
    lasting.modelIndex = sphereModel;
    freezeModel();
    GLuint grey = plainTexture({128, 128, 128});
    GLuint glass = scene->projector().glassTexture;
    scene->projector().glassTexture = grey;
    settle();
    Picture on = frameWithImage();
    scene->shadowOn = false;
    Picture off = frameWithImage();
    scene->projector().glassTexture = glass;
    glDeleteTextures(1, &grey);

    const double rim = 130.9, sphere = 108.0;  // pixels from the centre
    double worstBend = 0.0, worstPlace = 0.0;
    double before = 0.0, last = 0.0;
    for (int dy = 60; dy <= 100; ++dy) {
        const int y = centreY - dy;
        const int inner = centreX + int(std::sqrt(std::max(0.0, sphere * sphere - dy * dy))) + 2;
        const double full = off.brightness(inner, y) - on.brightness(inner, y);
        ASSERT_GT(full, 200.0) << "row " << dy << " is not shadowed beside the sphere";
        double shadowed = 0.0;
        for (int x = inner; x < centreX + int(rim) + 20; ++x)
            shadowed += std::clamp((off.brightness(x, y) - on.brightness(x, y)) / full, 0.0, 1.0);
        const double edge = inner - centreX + shadowed;
        worstPlace = std::max(worstPlace, std::fabs(edge - std::sqrt(rim * rim - dy * dy)));
        if (dy >= 62) worstBend = std::max(worstBend, std::fabs(before - 2.0 * last + edge));
        before = last;
        last = edge;
    }
    EXPECT_LT(worstPlace, 0.75);
    EXPECT_LT(worstBend, 1.0);
}

// Without framebuffer objects the light's view is drawn into the corner of the frame before
// the frame itself; in wireframe nothing covers that corner again, so it must have been
// cleared. Lines lit only with the shadow on would be its trace (the lines themselves take the
// light's view in place of the image, which differs from it by its resampling).
TEST_F(ProjectorTest, TheLightsViewLeavesNoTraceInTheFramesCorner) {
    lasting.modelIndex = sphereModel;
    freezeModel();
    scene->wireframe = true;
    for (bool framebuffer : {true, false}) {
        if (!framebuffer) scene->useBackBufferForShadow();
        settle();
        scene->shadowOn = true;
        Picture on = frameWithImage();
        scene->shadowOn = false;
        Picture off = frameWithImage();
        int trace = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                trace += off.brightness(x, y) == 0 && on.brightness(x, y) > 0;
        EXPECT_EQ(trace, 0) << (framebuffer ? "framebuffer object" : "back buffer");
    }
}

// The light's view has 1024 texels a side through a framebuffer object, whatever the window's
// size. Without one it takes the largest power-of-two square that fits the window, and a
// window with no room for 256 x 256 casts no shadow.
TEST_F(ProjectorTest, TheLightsViewTakesTheLargestSquareItCanHave) {
    struct SizeCase {
        bool framebuffer;
        int width, height;
        int side;  // 0: no shadow
    };
    const SizeCase cases[] = {
        {true, 800, 600, 1024}, {true, 300, 200, 1024}, {false, 800, 600, 512},
        {false, 600, 300, 256}, {false, 300, 200, 0},
    };
    lasting.modelIndex = sphereModel;
    freezeModel();
    ASSERT_NE(scene->projector().shadowFramebuffer, 0u)
        << "the offscreen context has no framebuffer objects";
    for (const SizeCase& c : cases) {
        if (!c.framebuffer && scene->projector().shadowFramebuffer != 0)
            scene->useBackBufferForShadow();
        resize(*scene, c.width, c.height);
        settle();
        scene->shadowOn = true;
        Picture on = frameWithImage();
        scene->shadowOn = false;
        Picture off = frameWithImage();
        // Below the HUD's numbers, whose frame rate may change from frame to frame.
        const int shadowed = differingPixels(on, off, 0, c.width - 1, 0, c.height - 40).inside;
        if (c.side == 0) {
            EXPECT_EQ(shadowed, 0) << c.width << " x " << c.height;
        } else {
            EXPECT_EQ(scene->projector().shadowSide, c.side) << c.width << " x " << c.height;
            EXPECT_GT(shadowed, 100) << c.width << " x " << c.height;
        }
    }
}

TEST_F(ProjectorTest, WithTheShadowOffAndNoModelTheRoomTakesThePlainImage) {
    lasting.modelIndex = noModel;
    settle();
    Picture on = frameWithImage();
    scene->shadowOn = false;
    Picture off = frameWithImage();
    EXPECT_EQ(difference(on, off, 0).count, 0);
}

// The shadow is where the frames with and without it differ. The cube, seen along its axis
// from the light, casts a square; turned by 45 degrees about that axis, a diamond √2 as wide.
// Another glass distance changes the image's spread but not where the light is blocked; U
// moves the light and the shadow with it. A plain white image lights the whole frustum, so
// the shadow shows whole.
TEST_F(ProjectorTest, TheShadowFollowsTheModelsRotationTheGlassDistanceAndU) {
    lasting.modelIndex = firstSolidModel + 2;  // the cube
    GLuint white = plainTexture({255, 255, 255});
    GLuint glass = scene->projector().glassTexture;
    scene->projector().glassTexture = white;
    settle();
    auto shadow = [&] {
        Picture on = frameWithImage();
        scene->shadowOn = false;
        Picture off = frameWithImage();
        scene->shadowOn = true;
        return difference(on, off, 20);
    };
    freezeModel({0.0f, 0.0f, 0.0f});
    Difference square = shadow();
    freezeModel({0.0f, 0.0f, 45.0f});
    Difference turned = shadow();
    scene->projector().glassDistance = 12.0f;
    Difference narrower = shadow();
    // U with the camera 3 to the right of the start light: the cube, now off the light's axis,
    // throws its shadow to the left, its near corners as far as the left wall.
    Camera viewer = *scene->camera;
    lookFrom(*scene->camera, {3, 0, 8}, {3, 0, 0});
    moveProjectorHere();
    *scene->camera = viewer;
    Difference moved = shadow();
    scene->projector().glassTexture = glass;
    glDeleteTextures(1, &white);

    ASSERT_GT(square.count, 2000);
    double squareWidth = square.right - square.left;
    EXPECT_NEAR((turned.right - turned.left) / squareWidth, std::sqrt(2.0), 0.12);
    EXPECT_NEAR(narrower.left, turned.left, 4);
    EXPECT_NEAR(narrower.right, turned.right, 4);
    EXPECT_NEAR(narrower.bottom, turned.bottom, 4);
    EXPECT_NEAR(narrower.top, turned.top, 4);
    EXPECT_LT(moved.left, 10);
    EXPECT_LT(moved.right, narrower.right - 100);
}

// A closed solid is drawn into the light's view with its back faces culled; the light's views
// must be the same as with every face drawn, for a concave solid too, at any angle, and with
// the light inside the solid, where culling would open it.
TEST_F(ProjectorTest, CullingAClosedSolidsBackFacesLeavesItsShadowAsItWas) {
    struct CullCase {
        const char* name;
        int solid;
        Vector3 angle;
        Vector3 lightFrom, lightAt;
    };
    const CullCase cases[] = {
        {"the cross", 0, {30, 30, 0}, {0, 0, 8}, {0, 0, 0}},
        {"the cross, turned", 0, {10, 75, 40}, {0, 0, 8}, {0, 0, 0}},
        {"the icosahedron from aside", 4, {20, 0, 60}, {5, 2, 7}, {-1, -1, -6}},
        {"the tetrahedron around the light", 1, {0, 0, 0}, {0, 0, 0.1f}, {0, 0, -8}},
    };
    settle();
    for (const CullCase& c : cases) {
        lasting.modelIndex = firstSolidModel + c.solid;
        DxfModel& solid = *scene->solids[c.solid];
        ASSERT_TRUE(solid.surface.closed) << c.name;
        freezeModel(c.angle);
        lookFrom(*scene->camera, c.lightFrom, c.lightAt);
        moveProjectorHere();
        lookFrom(*scene->camera, {9, 0, 4}, {-2, 0, -6});
        frameWithImage();
        const TextureLevel culled = TextureLevel::read(scene->projector().shadowTexture);
        ASSERT_GT(culled.side, 0) << c.name;
        solid.surface.closed = false;
        frameWithImage();
        const TextureLevel drawnWhole = TextureLevel::read(scene->projector().shadowTexture);
        solid.surface.closed = true;
        EXPECT_TRUE(culled.rgb == drawnWhole.rgb) << c.name;
    }
}

// A closed solid seen from outside is drawn with its back faces culled, which are the faces
// that run counter-clockwise on the screen for the shipped solids, whose faces look inward:
// the frame stays the one with every face drawn but for a few pixels of the outline, where a
// back face met the front one at the same depth. So it does with every face turned the other
// way; and from inside the sphere the solid turns in, nothing is culled.
TEST_F(ProjectorTest, CullingAClosedSolidsBackFacesInTheViewLeavesTheFrameAsItWas) {
    const int outlinePixels = screenWidth * screenHeight / 1000;
    auto turnFaces = [](DxfModel& solid) {
        for (DxfLayer& layer : solid.layers)
            for (std::size_t i = 0; i + 2 < layer.drawIndices.size(); i += 3)
                std::swap(layer.drawIndices[i + 1], layer.drawIndices[i + 2]);
        solid.surface.facesInward = !solid.surface.facesInward;
    };
    freezeModel();
    settle();
    const Camera start = *scene->camera;
    for (int i = 0; i < solidCount; ++i) {
        lasting.modelIndex = firstSolidModel + i;
        DxfModel& solid = *scene->solids[i];
        ASSERT_TRUE(solid.surface.closed);
        for (bool turned : {false, true}) {
            if (turned) turnFaces(solid);
            for (bool aside : {false, true}) {
                *scene->camera = start;
                if (aside) lookFrom(*scene->camera, {7, -3, 5}, {0, 0, 0});
                const Picture culled = frameWithImage();
                solid.surface.closed = false;
                const Picture whole = frameWithImage();
                solid.surface.closed = true;
                EXPECT_LT(difference(culled, whole, 2).count, outlinePixels)
                    << "solid " << i << (turned ? ", faces turned" : "")
                    << (aside ? ", from aside" : "");
            }
            if (turned) turnFaces(solid);
        }
    }
    lasting.modelIndex = firstSolidModel;
    lookFrom(*scene->camera, {0.2f, 0.1f, 0.3f}, {0, 0, -5});
    const Picture inside = frameWithImage();
    scene->solids[0]->surface.closed = false;
    const Picture insideWhole = frameWithImage();
    scene->solids[0]->surface.closed = true;
    EXPECT_EQ(difference(inside, insideWhole, 0).count, 0);
}

// Where the GL has two texture units and the combining environment, the projection pass and
// the additive pass are drawn as one; the picture must stay the two passes' within two steps
// of a channel, for every shipped model, with the pane and the sprite, seen from the start and
// from aside. The exception is a few hundred pixels at most on the model's outline, where
// its faces meet: there the additive pass can add a face that the projection pass hid.
TEST_F(ProjectorTest, OnePassGivesTheTwoPassesPictureForEveryShippedModel) {
    ASSERT_NE(scene->activeTexture, nullptr) << "the offscreen context has no second unit";
    freezeModel();
    settle();
    const Camera start = *scene->camera;
    for (int model = 0; model < modelCount; ++model) {
        lasting.modelIndex = model;
        for (bool aside : {false, true}) {
            *scene->camera = start;
            if (aside) lookFrom(*scene->camera, {9, -2, 6}, {-2, 0, -6});
            scene->onePassAllowed = true;
            frame();
            Picture onePass = picture();
            scene->onePassAllowed = false;
            frame();
            Picture twoPasses = picture();
            scene->onePassAllowed = true;
            EXPECT_LT(difference(onePass, twoPasses, 2).count, screenWidth * screenHeight / 500)
                << "model " << model << (aside ? ", from aside" : "");
            // The octahedron has a layer without a texture and keeps the two passes, as the
            // room always does.
            const bool keepsTwoPasses = model == firstSolidModel + 3 || model == noModel;
            EXPECT_EQ(difference(onePass, twoPasses, 0).count == 0, keepsTwoPasses)
                << "model " << model;
        }
    }
}

// The user's model is lit by the images and its own colours multiply the light gathered, which
// the one pass cannot weigh: with every face textured (the cross read as the user's model) or
// not (the octahedron), it is drawn in the same passes whether the one pass is allowed or not.
TEST_F(ProjectorTest, TheUsersModelNeverTakesTheOnePass) {
    freezeModel();
    settle();
    for (const char* file : {"data/6kriz.dxf", "data/Octahedron_8.dxf"}) {
        ASSERT_TRUE(scene->openUserModel(openUserFile(file))) << file;
        scene->onePassAllowed = true;
        const Picture allowed = frameWithImage();
        scene->onePassAllowed = false;
        const Picture twoPasses = frameWithImage();
        scene->onePassAllowed = true;
        EXPECT_EQ(difference(allowed, twoPasses, 0).count, 0) << file;
    }
}

// The first frame of a scene is lit from loading the teapot, the room as well as the model;
// it keeps the two passes, with both units as the later frames leave them.
TEST_F(ProjectorTest, TheLitFirstFrameIsTheTwoPassesFrame) {
    freezeModel();
    frame();
    Picture onePassScene = picture();
    scene.reset();
    scene = std::make_unique<Scene>();
    ASSERT_EQ(loadFailed, 0);
    scene->onePassAllowed = false;
    frame();
    EXPECT_EQ(difference(onePassScene, picture(), 0).count, 0);
}

TEST_F(ProjectorTest, VDrawsTheFourFrustumEdgesAndVAgainHidesThem) {
    freezeModel();
    settle();
    EXPECT_FALSE(scene->frustumShown);
    Picture without = frameWithImage();
    inputState.keys['V'] = 1;
    Picture with = frameWithImage();
    EXPECT_TRUE(scene->frustumShown);
    EXPECT_EQ(inputState.keys['V'], 0);

    Difference lines = difference(without, with);
    EXPECT_GT(lines.count, 1000);
    EXPECT_LT(lines.count, screenWidth * screenHeight / 50);  // thin lines, not a fill
    // From the light at the centre out towards all four corners of the picture.
    EXPECT_LT(lines.left, 200);
    EXPECT_GT(lines.right, 600);
    EXPECT_LT(lines.bottom, 60);
    EXPECT_GT(lines.top, 540);
    int white = 0;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) white += with.brightness(x, y) == 765;
    EXPECT_GT(white, 300);

    inputState.keys['V'] = 1;
    EXPECT_EQ(difference(without, frameWithImage()).count, 0);
}

// Surfaces that cross the light's plane are drawn in two pieces; the floor seen from above
// there once showed rows of pure black pixels, a few dozen deep, where the additive pass did
// not meet the pieces' depth. Nothing in the room is pure black: the additive pass always adds
// half of its own texture.
struct TiltCase {
    const char* name;
    Vector3 projectorFrom, projectorAt;
    float glassDistance;
};

TEST_F(ProjectorTest, TheFloorShowsNoBlackRowsAlongTheLightsPlaneAtAnyTilt) {
    const TiltCase cases[] = {
        {"the start light", {0, 0, 8}, {0, 0, 0}, 8.0f},
        {"the start light with a narrow image", {0, 0, 8}, {0, 0, 0}, 30.0f},
        {"a light nearer the far wall, turned a little", {1, -2, 3}, {-1, -3, -6}, 12.0f},
    };
    lasting.modelIndex = noModel;
    settle();
    const Camera viewer = *scene->camera;
    for (const TiltCase& c : cases) {
        lookFrom(*scene->camera, c.projectorFrom, c.projectorAt);
        moveProjectorHere();
        scene->projector().glassDistance = c.glassDistance;
        for (float degrees = 30.0f; degrees < 80.0f; degrees += 0.5f) {
            const float down = degrees * 3.14159265f / 180.0f;
            lookFrom(*scene->camera, viewer.position,
                     viewer.position + Vector3{0.1f, -std::sin(down), -std::cos(down)});
            frame();
            Picture p = picture();
            // The HUD's two rows in the top left corner have a black outline of their own.
            int black = 0;
            for (int y = 0; y < screenHeight; ++y)
                for (int x = 0; x < screenWidth; ++x)
                    black += p.brightness(x, y) == 0 && (x >= 8 * 11 || y < 568);
            EXPECT_EQ(black, 0) << c.name << ", looking " << degrees << " degrees down";
        }
    }
}

struct EdgeCase {
    float glassDistance;
    Vector3 firstEnd;  // the edge of image coordinate (0, 0); the others mirror it
};

TEST_F(ProjectorTest, FrustumEdgesEndWhereTheyMeetTheRoom) {
    const EdgeCase cases[] = {
        {8.0f, {-8.0f, -8.0f, -4.8f}},       // slope 5/8: floor and ceiling at 12.8 along z
        {16.0f, {-4.375f, -4.375f, -6.0f}},  // slope 5/16: the far wall, 14 along z
        {-16.0f, {4.375f, 4.375f, -6.0f}},   // a negative distance mirrors the image
    };
    const Vector3 light = {0, 0, 8};
    for (const EdgeCase& c : cases) {
        std::array<Vector3, 4> ends{};
        ASSERT_TRUE(frustumEdgeEnds(scene->projector().projectorInverse, light, c.glassDistance,
                                    *scene->walls, 100.0f, ends));
        const Vector3 expected[4] = {c.firstEnd,
                                     {-c.firstEnd.x, c.firstEnd.y, c.firstEnd.z},
                                     {-c.firstEnd.x, -c.firstEnd.y, c.firstEnd.z},
                                     {c.firstEnd.x, -c.firstEnd.y, c.firstEnd.z}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ends[i].x, expected[i].x, 1e-3f) << c.glassDistance << " edge " << i;
            EXPECT_NEAR(ends[i].y, expected[i].y, 1e-3f) << c.glassDistance << " edge " << i;
            EXPECT_NEAR(ends[i].z, expected[i].z, 1e-3f) << c.glassDistance << " edge " << i;
        }
    }
    std::array<Vector3, 4> ends{};
    EXPECT_FALSE(frustumEdgeEnds(scene->projector().projectorInverse, light, 0.0f, *scene->walls,
                                 100.0f, ends));
}

}  // namespace
