// Start-up with a file missing from data/, run as the program runs: in a working directory
// holding a copy of the shipped data without that file, each case asserts the message boxes
// in order and the outcome (no scene and exit code 0, or the demonstration running on).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

namespace {

struct Box {
    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageOwner owner;
};

const Box sceneFailure = {"Chyba pri vytvarani sceny.", "ERROR", MessageIcon::exclamation,
                          MessageOwner::none};

void expectBoxes(const TestPlatform& platform, const std::vector<Box>& expected) {
    ASSERT_EQ(platform.boxes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(platform.boxes[i].text, expected[i].text) << "box " << i;
        EXPECT_EQ(platform.boxes[i].caption, expected[i].caption) << "box " << i;
        EXPECT_EQ(platform.boxes[i].icon, expected[i].icon) << "box " << i;
        EXPECT_EQ(platform.boxes[i].owner, expected[i].owner) << "box " << i;
        EXPECT_EQ(platform.boxes[i].buttons, MessageButtons::ok) << "box " << i;
    }
}

// A copy of data/ without one file, set to start in a window without asking.
class MissingFile : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    int runWithout(const std::string& file) {
        DataCopy directory(file);
        std::ofstream(directory.path / "data" / "init.txt") << "fullscreen = n\n";
        // Three frames, then Esc, should the demonstration start.
        platform.onSwap = [this] {
            if (currentScene) teapotObjects = currentScene->teapot->objectCount;
            if (platform.swapCount == 3) {
                PlatformEvent escape;
                escape.kind = EventKind::keyDown;
                escape.key = VK_ESCAPE;
                platform.events.push_back(escape);
            }
        };
        return runProgram();
    }

    TestPlatform platform;
    int teapotObjects = -1;
};

struct FailureCase {
    const char* missing;
    std::vector<Box> boxes;
};

TEST_F(MissingFile, AStartUpFileMissingEndsTheProgramAfterItsMessages) {
    const FailureCase cases[] = {
        // The DXF reader fails silently on a missing file; only the scene's box follows.
        {"6kriz.dxf", {sceneFailure}},
        {"Icosahedron_20.dxf", {sceneFailure}},
        {"steny.dxf", {sceneFailure}},
        // Without the first projector image nothing else is loaded.
        {"stained.bmp",
         {{"Chyba načítania obrázka.", "data/stained.bmp", MessageIcon::error, MessageOwner::none},
          sceneFailure}},
        {"svetlo.jpg",
         {{"Unable to load JPG File!", "Error", MessageIcon::none, MessageOwner::mainWindow},
          {"Chyba načítania obrázka.", "data/svetlo.jpg", MessageIcon::error, MessageOwner::none},
          sceneFailure}},
        // The font's failure is reported, and the models after it still load without a word.
        {"font.bmp",
         {{"Chyba načítania obrázka.", "data/font.bmp", MessageIcon::error, MessageOwner::none},
          sceneFailure}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.missing);
        resetProcessState();
        platform.boxes.clear();
        platform.swapCount = 0;
        EXPECT_EQ(runWithout(c.missing), 1);
        expectBoxes(platform, c.boxes);
        EXPECT_EQ(platform.swapCount, 0);  // no frame was presented
        EXPECT_EQ(currentScene, nullptr);
        EXPECT_FALSE(platform.windowExists);
        EXPECT_EQ(platform.contextsDeleted, platform.contextsCreated);
    }
}

TEST_F(MissingFile, AMissingTeapotIsReportedAndTheDemonstrationRunsWithoutIt) {
    lasting.modelIndex = teapotModel;  // the empty model is drawn without harm
    EXPECT_EQ(runWithout("teapot.3ds"), 0);
    expectBoxes(platform, {{"Unable to find the file: data/teapot.3ds!", "Error", MessageIcon::none,
                            MessageOwner::none}});
    EXPECT_GE(platform.swapCount, 3);
    EXPECT_EQ(teapotObjects, 0);
    EXPECT_EQ(currentScene, nullptr);  // torn down after Esc
}

TEST_F(MissingFile, NothingMissingStartsWithoutAnyMessage) {
    EXPECT_EQ(runWithout(""), 0);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_GE(platform.swapCount, 3);
    EXPECT_GT(teapotObjects, 0);
}

}  // namespace
