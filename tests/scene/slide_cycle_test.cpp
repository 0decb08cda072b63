// The slides ] and [ cast: the shipped ones on the projected picture, the cycle's order and its
// wrapping, the black frame of every cast slide, a slide that fails passed over with one line,
// the user's slide after stained.bmp, and the cast slide kept through a rebuild.
#include "scene/slide_cycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/virtual_keys.h"
#include "scene/lasting_state.h"
#include "scene/user_file_loading.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/file_bytes.h"

namespace {

constexpr int keyNext = VK_OEM_6;      // ]
constexpr int keyPrevious = VK_OEM_4;  // [

// Differences below the HUD's two numbers, whose frame rate may change from frame to frame.
int changedBelowHud(const Picture& a, const Picture& b) {
    // A tolerance of 2 lets rounding pass as unchanged. The rows from screenHeight - 40 up are
    // skipped because they hold the HUD, so a result of 0 still allows its numbers to differ.
    int count = 0;
    for (int y = 0; y < screenHeight - 40; ++y)
        for (int x = 0; x < screenWidth; ++x)
            if (differs(a.at(x, y), b.at(x, y), 2)) ++count;
    return count;
}

// Indexes paths without a bounds check, so the cycle must hold at least one slide. The path is
// returned as a copy and stays valid after a later press changes the list.
std::string currentSlide(const Scene& scene) {
    return scene.projector().slides.paths[scene.projector().slides.current];
}

class ShippedSlidesTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The tests compare pictures taken several frames apart and expect exactly 0 changed
        // pixels, so nothing but the slide may move between them.
        freezeModel();
        settle();
    }
    // The key is handled within the one frame drawn here, so the picture and the current slide can
    // be checked as soon as this returns.
    void press(int key) {
        inputState.keys[key] = 1;
        frame();
        EXPECT_EQ(inputState.keys[key], 0) << "a slide key acts once per press";
    }
};

TEST_F(ShippedSlidesTest, TheCycleIsTheStainedGlassThenTheSlideFolderByName) {
    // The whole list is compared, so a slide added to the shipped folder must be added here. The
    // tests below that count presses also rely on these four entries.
    EXPECT_EQ(scene->projector().slides.paths,
              (std::vector<std::string>{dataPath("stained.bmp"), dataPath("slides/grid.bmp"),
                                        dataPath("slides/numbered_squares.bmp"),
                                        dataPath("slides/rose_window.bmp")}));
    EXPECT_EQ(scene->projector().slides.current, 0u);
}

TEST_F(ShippedSlidesTest, BracketRightCastsTheNextSlideAndBracketLeftGivesTheFirstBack) {
    Picture stained = picture();
    press(keyNext);
    Picture grid = picture();
    EXPECT_EQ(currentSlide(*scene), dataPath("slides/grid.bmp"));
    // Checking the path alone would pass if the index moved but the old texture stayed on the
    // projector, so the picture must change too.
    EXPECT_GT(changedBelowHud(stained, grid), 50000);

    press(keyPrevious);
    EXPECT_EQ(currentSlide(*scene), dataPath("stained.bmp"));
    EXPECT_EQ(changedBelowHud(stained, picture()), 0);
}

TEST_F(ShippedSlidesTest, TheCycleWrapsRoundAtBothEnds) {
    Picture stained = picture();
    // From index 0 a step back lands on the last entry, index 3; the step forward below then wraps
    // from 3 to 0.
    press(keyPrevious);
    EXPECT_EQ(currentSlide(*scene), dataPath("slides/rose_window.bmp"));
    Picture rose = picture();
    EXPECT_GT(changedBelowHud(stained, rose), 20000);
    press(keyNext);
    EXPECT_EQ(changedBelowHud(stained, picture()), 0);

    std::vector<Picture> pictures;
    // Starting from index 0, the four presses cast 1, 2, 3 and 0, so pictures[2] is the rose
    // window and pictures[3] the stained glass again.
    for (int i = 0; i < 4; ++i) {
        press(keyNext);
        pictures.push_back(picture());
    }
    EXPECT_EQ(currentSlide(*scene), dataPath("stained.bmp"));
    EXPECT_EQ(changedBelowHud(stained, pictures[3]), 0);
    EXPECT_EQ(changedBelowHud(rose, pictures[2]), 0);
    EXPECT_GT(changedBelowHud(pictures[0], pictures[1]), 20000);  // the grid, the squares
}

// Clamping repeats a texture's outermost texels beyond the frustum, so they must be black at
// every level, whatever the slide's own edge holds.
TEST_F(ShippedSlidesTest, EveryCastSlideHasTheBlackFrameAtEveryLevel) {
    // Counts from 1 because each pass presses first: the three passes check the grid, the squares
    // and the rose window, and the stained glass at index 0 is not checked.
    for (int slide = 1; slide < 4; ++slide) {
        press(keyNext);
        SCOPED_TRACE(currentSlide(*scene));
        for (int level = 0; level < 9; ++level) {  // 256 x 256 down to 1 x 1
            TextureLevel texels = TextureLevel::read(scene->projector().glassTexture, level);
            int side = texels.side;
            // A side of 0 would skip both loops and leave lit at 0, so a missing level would pass
            // unless the test stopped here.
            ASSERT_GT(side, 0) << level;
            int lit = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    // In the smallest levels every texel is an edge: all four at side 2 and the
                    // single one at side 1, so those levels must be wholly black.
                    bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
                    if (edge && texels.at(x, y) != Rgb{0, 0, 0}) ++lit;
                }
            EXPECT_EQ(lit, 0) << "level " << level;
        }
    }
}

// A fullscreen toggle builds the scene again; it casts the slide the last one cast.
TEST_F(ShippedSlidesTest, ARebuiltSceneCastsTheSameSlide) {
    press(keyNext);
    press(keyNext);
    Picture squares = picture();
    // The old scene is destroyed before the new one is constructed; assigning directly would
    // construct the second while the first was still alive.
    scene.reset();
    scene = std::make_unique<Scene>();
    ASSERT_EQ(loadFailed, 0);
    settle();
    EXPECT_EQ(currentSlide(*scene), dataPath("slides/numbered_squares.bmp"));
    EXPECT_EQ(changedBelowHud(squares, picture()), 0);
    // One more step shows that the place in the cycle was kept as well as the picture: from index
    // 2 it must go to 3.
    press(keyNext);
    EXPECT_EQ(currentSlide(*scene), dataPath("slides/rose_window.bmp"));
}

const Rgb red = {255, 0, 0};
const Rgb green = {0, 255, 0};
const Rgb blue = {0, 0, 255};

// A copy of data/ whose slides/ folder each test fills itself, and the user's files beside it.
class OwnSlidesTest : public SceneOnDemandTest {
  protected:
    void SetUp() override {
        SceneOnDemandTest::SetUp();
        // The path is relative, so the working directory must already be inside the copy;
        // otherwise this would delete the shipped slides.
        std::filesystem::remove_all("data/slides");
        std::filesystem::create_directory("data/slides");
    }
    void press(int key) {
        inputState.keys[key] = 1;
        frame();
    }

    // As a member it is constructed before SetUp runs, which therefore finds the copy in place.
    DataCopy data;
};

TEST_F(OwnSlidesTest, ASlideThatCannotBeLoadedIsPassedOverWithOneLineAndNoBox) {
    // The BMP signature with the rest of the header cut off. The name sorts before b_red.bmp, so
    // the first step forward meets the broken file.
    writeFileBytes("data/slides/a_cut.bmp", {'B', 'M', 0, 0});
    writeFileBytes("data/slides/b_red.bmp", solidBmp(4, 255, 0, 0));
    writeFileText("data/slides/notes.txt", "not a slide\n");
    // A valid image, so only its leading dot can keep it out of the cycle.
    writeFileBytes("data/slides/.hidden.bmp", solidBmp(4, 0, 0, 255));
    build();
    // The broken file still counts here, as it is dropped only when a press tries to cast it.
    ASSERT_EQ(scene->projector().slides.paths.size(), 3u);  // stained.bmp, a_cut.bmp, b_red.bmp

    ::testing::internal::CaptureStderr();
    press(keyNext);
    std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(currentSlide(*scene), "data/slides/b_red.bmp");
    EXPECT_EQ(middleTexel(scene->projector().glassTexture), red);
    std::string cut = (data.path / "data/slides/a_cut.bmp").string();
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // cause after it open.
    EXPECT_EQ(said.rfind("lumevra: slide skipped: " + cut + ": ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(platform.boxes.empty());

    // Left out of the cycle: going round again says nothing more.
    ::testing::internal::CaptureStderr();
    // The cycle is now stained.bmp and b_red.bmp, so two presses go once round and end on red
    // again.
    press(keyNext);
    press(keyNext);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(currentSlide(*scene), "data/slides/b_red.bmp");
}

TEST_F(OwnSlidesTest, WhenNoOtherSlideLoadsTheProjectorKeepsItsSlide) {
    writeFileBytes("data/slides/cut.png", {0x89, 'P', 'N', 'G'});
    build();
    GLuint stained = scene->projector().glassTexture;
    ::testing::internal::CaptureStderr();
    // Stepping back from index 0 wraps to cut.png, which fails and is dropped, leaving the stained
    // glass alone.
    press(keyPrevious);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(scene->projector().glassTexture, stained);
    // An unchanged name is not enough, since the texture behind it could have been deleted during
    // the failed attempt.
    EXPECT_TRUE(glIsTexture(stained));
    EXPECT_EQ(scene->projector().slides.paths, std::vector<std::string>{"data/stained.bmp"});
}

TEST_F(OwnSlidesTest, WithoutTheSlideFolderTheCycleIsTheStainedGlassAlone) {
    // This remove deletes a folder only when it is empty, as SetUp left it.
    std::filesystem::remove("data/slides");
    build();
    GLuint stained = scene->projector().glassTexture;
    ::testing::internal::CaptureStderr();
    press(keyNext);
    press(keyPrevious);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scene->projector().slides.paths, std::vector<std::string>{"data/stained.bmp"});
    EXPECT_EQ(scene->projector().glassTexture, stained);
    EXPECT_TRUE(platform.boxes.empty());
}

// The user's slide takes the place after stained.bmp; a dropped one takes it over.
TEST_F(OwnSlidesTest, TheUsersSlideJoinsTheCycleAfterTheStainedGlass) {
    writeFileBytes("data/slides/red.bmp", solidBmp(4, 255, 0, 0));
    writeFileBytes("green.bmp", solidBmp(4, 0, 255, 0));
    writeFileBytes("blue.bmp", solidBmp(4, 0, 0, 255));
    // Must be set before build(), which puts the path into the cycle and casts it first.
    lasting.userFiles.slide = "green.bmp";
    build();
    EXPECT_EQ(scene->projector().slides.paths,
              (std::vector<std::string>{"data/stained.bmp", "green.bmp", "data/slides/red.bmp"}));
    EXPECT_EQ(middleTexel(scene->projector().glassTexture), green);

    // The start is at index 1, so three presses visit 2, 0 and 1: red, the stained glass, then
    // green again.
    press(keyNext);
    EXPECT_EQ(middleTexel(scene->projector().glassTexture), red);
    press(keyNext);
    EXPECT_EQ(currentSlide(*scene), "data/stained.bmp");
    press(keyNext);
    EXPECT_EQ(middleTexel(scene->projector().glassTexture), green);

    // Blue replaces green at index 1 instead of being added, so the cycle keeps three entries.
    ASSERT_TRUE(scene->openUserSlide(openUserFile("blue.bmp")));
    EXPECT_EQ(scene->projector().slides.paths,
              (std::vector<std::string>{"data/stained.bmp", "blue.bmp", "data/slides/red.bmp"}));
    EXPECT_EQ(currentSlide(*scene), "blue.bmp");
    press(keyPrevious);
    EXPECT_EQ(currentSlide(*scene), "data/stained.bmp");
    press(keyPrevious);
    EXPECT_EQ(middleTexel(scene->projector().glassTexture), red);
    // Steps back from index 1 visit 0, 2 and 1. Coming round to blue shows that the replaced entry
    // is also the one cast from then on.
    press(keyPrevious);
    EXPECT_EQ(middleTexel(scene->projector().glassTexture), blue);
}

}  // namespace
