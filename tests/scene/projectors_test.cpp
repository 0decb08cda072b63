// Several projectors on whole frames of the shipped scene: N adds one where the camera stands,
// which lights its own part of the room and leaves the first one's picture as it was elsewhere;
// Ctrl+N takes it away again, giving back the one-projector picture; 1 to 4 choose the one U
// moves; four are the most; and a rebuilt Scene keeps them all.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/input_state.h"
#include "core/vector_math.h"
#include "core/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

namespace {

class ProjectorsTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        lasting.modelIndex = noModel;
        freezeModel();
        settle();
        viewer = *scene->camera;
    }
    void TearDown() override {
        for (GLuint texture : made) glDeleteTextures(1, &texture);
        SceneTest::TearDown();
    }

    // One tap of `key` (with Ctrl when `control`), acted on in one frame.
    void tap(int key, bool control = false) {
        inputState.keys[VK_CONTROL] = control ? 1 : 0;
        inputState.keys[key] = 1;
        frame();
        inputState.keys[key] = 0;
        inputState.keys[VK_CONTROL] = 0;
    }

    // N with the camera at `from`, looking down the z axis; the camera goes back after it.
    void addProjectorFrom(Vector3 from) {
        scene->camera->position = from;
        tap('N');
        *scene->camera = viewer;
    }

    // Each projector's pane and sprite of no area: the images alone show what they light.
    void hidePanes() {
        for (Projector& p : scene->projectors) {
            p.glassCorners.fill(Vector3{});
            p.spotCorners.fill(Vector3{});
        }
    }

    // A frame as the viewer sees it, with every projector casting `slides` (0: its own).
    Picture look(std::vector<GLuint> slides = {}) {
        std::vector<GLuint> own;
        for (std::size_t i = 0; i < scene->projectors.size(); ++i) {
            own.push_back(scene->projectors[i].glassTexture);
            if (i < slides.size() && slides[i] != 0) scene->projectors[i].glassTexture = slides[i];
        }
        hidePanes();
        frame();
        for (std::size_t i = 0; i < own.size(); ++i) scene->projectors[i].glassTexture = own[i];
        return picture();
    }

    GLuint plain(Rgb colour) {
        made.push_back(plainTexture(colour));
        return made.back();
    }

    Camera viewer;
    std::vector<GLuint> made;
};

TEST_F(ProjectorsTest, NAddsAProjectorAtTheCamerasPoseWithTheActiveOnesSlideAndDistance) {
    scene->projector().glassDistance = 10.0f;
    const Projector first = scene->projector();
    scene->camera->position = {-3.0f, 1.0f, 12.0f};
    inputState.keys['N'] = 1;
    frame();
    EXPECT_EQ(inputState.keys['N'], 0);  // a tap, not held
    ASSERT_EQ(scene->projectors.size(), 2u);
    EXPECT_EQ(scene->activeProjector, 1u);
    const Projector& added = scene->projector();
    EXPECT_EQ(added.lightPosition, (std::array<float, 4>{-3, 1, 12, 1}));
    EXPECT_FLOAT_EQ(added.glassDistance, 10.0f);
    EXPECT_EQ(added.slides.paths[added.slides.current], first.slides.paths[first.slides.current]);
    EXPECT_NE(added.glassTexture, first.glassTexture);
    EXPECT_EQ(middleTexel(added.glassTexture), middleTexel(first.glassTexture));
    // The first one stays where it was.
    EXPECT_EQ(scene->projectors[0].lightPosition, first.lightPosition);
    EXPECT_EQ(scene->projectors[0].projectorView, first.projectorView);
}

// Where the second one's image falls the light adds up; everywhere else the picture is the
// one of the first projector alone, and taking the second away gives that picture back.
TEST_F(ProjectorsTest, ASecondProjectorLightsItsOwnPartAndCtrlNGivesBackTheOnePicture) {
    const Picture one = look();
    addProjectorFrom({-5.0f, 0.0f, 10.0f});
    const GLuint black = plain({0, 0, 0});
    const Picture dark = look({black, black});
    const Picture secondAlone = look({black, 0});
    const Picture two = look();

    // The HUD's corner gains its third row, the projector count.
    const int hudWidth = 100, hudHeight = 48;
    int lit = 0, brighter = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (differs(secondAlone.at(x, y), dark.at(x, y), 2)) {
                ++lit;
                brighter += two.brightness(x, y) >= one.brightness(x, y) + 6;
            } else if (!(x < hudWidth && y >= screenHeight - hudHeight)) {
                ASSERT_FALSE(differs(two.at(x, y), one.at(x, y), 2)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(lit, 20000);
    EXPECT_GT(brighter, lit * 8 / 10);
    // Its image lies to the left of the first one's.
    EXPECT_LT(difference(secondAlone, dark).centreX(), difference(one, dark).centreX() - 50);

    tap('N', true);
    ASSERT_EQ(scene->projectors.size(), 1u);
    EXPECT_EQ(scene->activeProjector, 0u);
    EXPECT_EQ(difference(look(), one, 0).count, 0);
    tap('N', true);  // never the last one
    EXPECT_EQ(scene->projectors.size(), 1u);
}

// The model casts a shadow from every projector, each from its own light: the second one, to
// the left of the first, darkens the far wall to the right of the first one's shadow.
TEST_F(ProjectorsTest, EachProjectorCastsItsOwnShadowOfTheModel) {
    lasting.modelIndex = sphereModel;
    addProjectorFrom({-5.0f, 0.0f, 10.0f});
    const GLuint black = plain({0, 0, 0});
    scene->shadowOn = false;
    const Picture unshadowed = look();
    const Picture firstUnshadowed = look({0, black});
    scene->shadowOn = true;
    const Picture shadowed = look();
    const Picture firstShadowed = look({0, black});
    for (const Projector& p : scene->projectors) EXPECT_TRUE(p.lightViewCurrent);

    const auto darker = [](const Picture& a, const Picture& b, int x, int y) {
        return a.brightness(x, y) + 30 < b.brightness(x, y);
    };
    int secondsShadow = 0;
    double sumX = 0.0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (darker(shadowed, unshadowed, x, y) &&
                !darker(firstShadowed, firstUnshadowed, x, y)) {
                ++secondsShadow;
                sumX += x;
            }
        }
    }
    ASSERT_GT(secondsShadow, 500);
    EXPECT_GT(sumX / secondsShadow, screenWidth / 2 + 20);
}

TEST_F(ProjectorsTest, KeysOneToFourChooseTheProjectorThatUMovesAlone) {
    addProjectorFrom({-2.0f, 0.0f, 12.0f});
    addProjectorFrom({2.0f, 0.0f, 12.0f});
    ASSERT_EQ(scene->projectors.size(), 3u);
    struct Case {
        int key;
        std::size_t active;  // the projector active after the key
    };
    const Case cases[] = {{'2', 1}, {'1', 0}, {'3', 2}, {'4', 2}};  // there is no fourth
    for (const Case& c : cases) {
        tap(c.key);
        EXPECT_EQ(scene->activeProjector, c.active) << char(c.key);
        std::vector<Projector> before = scene->projectors;
        const Vector3 at = {float(c.key - '0'), 1.0f, 11.0f};
        scene->camera->position = at;
        tap('U');
        *scene->camera = viewer;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const std::array<float, 4>& light = scene->projectors[i].lightPosition;
            if (i == c.active) {
                EXPECT_EQ(light, (std::array<float, 4>{at.x, at.y, at.z, 1})) << char(c.key);
            } else {
                EXPECT_EQ(light, before[i].lightPosition) << char(c.key) << " moved " << i;
                EXPECT_EQ(scene->projectors[i].projectorView, before[i].projectorView);
            }
        }
    }
    // The glass distance keys act on the active one alone.
    tap('2');
    inputState.keys[VK_ADD] = 1;
    for (int i = 0; i < 50; ++i) frame();
    inputState.keys[VK_ADD] = 0;
    EXPECT_NEAR(scene->projectors[1].glassDistance, 9.0f, 0.05f);
    EXPECT_FLOAT_EQ(scene->projectors[0].glassDistance, 8.0f);
    EXPECT_FLOAT_EQ(scene->projectors[2].glassDistance, 8.0f);
}

TEST_F(ProjectorsTest, AFifthNAddsNoneAndTheHudSaysSo) {
    for (int i = 0; i < 3; ++i) addProjectorFrom({float(i), 0.0f, 12.0f});
    ASSERT_EQ(scene->projectors.size(), 4u);
    EXPECT_FALSE(scene->projectorLimitShown);
    const Picture four = look();
    tap('N');
    EXPECT_EQ(scene->projectors.size(), 4u);
    EXPECT_EQ(scene->activeProjector, 3u);
    EXPECT_TRUE(scene->projectorLimitShown);
    // The notice is printed in the top left corner, under the projector row.
    const Difference notice = difference(four, look());
    EXPECT_GT(notice.count, 50);
    EXPECT_LT(notice.left, 20);
    EXPECT_GT(notice.bottom, screenHeight - 80);
}

// A rebuild (the fullscreen toggle) keeps every projector, the first too: its pose, glass
// distance and slide, and which one is active.
TEST_F(ProjectorsTest, ARebuiltSceneKeepsEveryProjectorAndItsSlide) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::size_t projectors;  // after the rebuild
        std::size_t active;
    };
    const Case cases[] = {
        {"two added, the second on its next slide",
         [this] {
             addProjectorFrom({-2.0f, 0.0f, 12.0f});
             inputState.keys[VK_OEM_6] = 1;  // ]: the next slide on the second projector
             frame();
             inputState.keys[VK_OEM_6] = 0;
             addProjectorFrom({2.0f, 0.0f, 12.0f});
             tap('2');
         },
         3, 1},
        {"the first moved by U, its glass further away",
         [this] {
             scene->camera->position = {1.0f, 1.0f, 11.0f};
             tap('U');
             *scene->camera = viewer;
             inputState.keys[VK_ADD] = 1;
             for (int i = 0; i < 20; ++i) frame();
             inputState.keys[VK_ADD] = 0;
         },
         1, 0},
        {"Ctrl+N on the first leaves the added one",
         [this] {
             addProjectorFrom({-2.0f, 1.0f, 12.0f});
             tap('1');
             tap('N', true);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.reset();
        resetProcessState();
        lasting.modelIndex = noModel;
        scene = std::make_unique<Scene>();
        ASSERT_EQ(loadFailed, 0);
        freezeModel();
        settle();
        viewer = *scene->camera;
        c.before();
        const std::vector<Projector> before = scene->projectors;
        const std::size_t activeBefore = scene->activeProjector;
        std::vector<Rgb> slides;
        for (const Projector& p : before) slides.push_back(middleTexel(p.glassTexture));

        scene.reset();
        scene = std::make_unique<Scene>();
        ASSERT_EQ(loadFailed, 0);
        ASSERT_EQ(scene->projectors.size(), c.projectors);
        ASSERT_EQ(before.size(), c.projectors);
        EXPECT_EQ(scene->activeProjector, c.active);
        EXPECT_EQ(activeBefore, c.active);
        for (std::size_t i = 0; i < c.projectors; ++i) {
            const Projector& p = scene->projectors[i];
            EXPECT_EQ(p.lightPosition, before[i].lightPosition) << i;
            EXPECT_EQ(p.projectorView, before[i].projectorView) << i;
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_EQ(p.glassCorners[k].x, before[i].glassCorners[k].x) << i;
            EXPECT_EQ(p.glassDistance, before[i].glassDistance) << i;
            EXPECT_EQ(p.slides.paths[p.slides.current],
                      before[i].slides.paths[before[i].slides.current])
                << i;
            EXPECT_EQ(middleTexel(p.glassTexture), slides[i]) << i;
        }
        frame();
        for (const Projector& p : scene->projectors) EXPECT_NE(p.shadowTexture, 0u);
    }
}

}  // namespace
