// Files dropped onto the window, through the test platform's drop event, the window procedure
// and the loop's opening of the noted drops: a model becomes the tenth model, an image the
// slide, anything else a message; several dropped at once answer with one box.
#include "app/dropped_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gl_window.h"
#include "app/load_answering.h"
#include "app/scene_hosting.h"
#include "app/window_procedure.h"
#include "core/load_progress.h"
#include "scene/lasting_state.h"
#include "scene/model_state.h"
#include "tests/app/shell_state.h"
#include "tests/app/work_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/dxf_writer.h"

namespace {

// One four-cornered face in the z = 0 plane, two units on a side: a model small enough to load at
// once, yet with real geometry for the loader to accept.
std::string squareDxf() {
    return encodeDxf(
        {{"", {Vector3{-1, -1, 0}, Vector3{1, -1, 0}, Vector3{1, 1, 0}, Vector3{-1, 1, 0}}}});
}

std::string solidBmp() {
    // Two by two pixels of three bytes each make the 12 bytes. All are 200, so the picture is grey
    // in whatever order the channels are read.
    std::vector<std::uint8_t> bytes = encodeBmp24(2, 2, std::vector<std::uint8_t>(12, 200));
    return std::string(bytes.begin(), bytes.end());
}

class DroppedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetShellState();
        lasting.modelIndex = ringModel;
        ASSERT_TRUE(createGlWindow("Lumevra", 800, 600, 16, false));
    }
    void TearDown() override {
        destroyScene();
        if (glWindow.windowHandle) destroyGlWindow();
        lasting.modelIndex = ringModel;
    }
    // Drops as the loop takes them: from the platform's queue into the window procedure, then
    // opened at the loop's next idle pass.
    void drop(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) p.dropFile(path);
        PlatformEvent event;
        while (p.pollEvent(event)) windowProcedure(event);
        openDroppedFiles();
    }
    void drop(const std::string& path) { drop(std::vector<std::string>{path}); }

    WorkDirectory directory{true};
    TestPlatform p;
};

TEST_F(DroppedFileTest, AModelIsShownAsTheTenthModel) {
    directory.write("cube.dxf", squareDxf());

    drop("cube.dxf");

    ASSERT_NE(currentScene->userModel, nullptr);
    EXPECT_EQ(currentScene->userModel->caption, "cube.dxf");
    EXPECT_EQ(lasting.modelIndex, userModelIndex);
    EXPECT_EQ(lasting.userFiles.model, "cube.dxf");
    EXPECT_TRUE(p.boxes.empty());
}

TEST_F(DroppedFileTest, AnImageBecomesTheSlideAndTheOldOneIsReleased) {
    directory.write("grey.bmp", solidBmp());
    GLuint stainedGlass = currentScene->projector().glassTexture;

    drop("grey.bmp");

    EXPECT_NE(currentScene->projector().glassTexture, stainedGlass);
    EXPECT_TRUE(glIsTexture(currentScene->projector().glassTexture));
    EXPECT_FALSE(glIsTexture(stainedGlass));
    EXPECT_EQ(lasting.userFiles.slide, "grey.bmp");
    EXPECT_EQ(lasting.modelIndex, ringModel);
    EXPECT_TRUE(p.boxes.empty());
}

struct BadDrop {
    const char* name;
    const char* file;  // written with `bytes` unless null
    std::string bytes;
    const char* path;
    std::string text;  // of the one box shown
};

TEST_F(DroppedFileTest, AFileThatCannotBeLoadedShowsItsMessageAndTheDemoGoesOn) {
    const std::vector<BadDrop> drops = {
        {"neither model nor image", "notes.txt", "hello\n", "notes.txt",
         "Unable to load the file: notes.txt"},
        {"a missing model", nullptr, "", "gone.dxf", "Unable to load the model: gone.dxf"},
        {"a DXF with a bad head", "bad.dxf", "0\nENTITIES\n", "bad.dxf", "Chybny zaciatok suboru"},
        {"a cut BMP", "cut.bmp", "BM\x10", "cut.bmp", "Chyba načítania obrázka."},
    };
    GLuint slide = currentScene->projector().glassTexture;
    for (const BadDrop& bad : drops) {
        SCOPED_TRACE(bad.name);
        if (bad.file) directory.write(bad.file, bad.bytes);
        p.boxes.clear();

        drop(bad.path);

        ASSERT_EQ(p.boxes.size(), 1u);
        EXPECT_EQ(p.boxes[0].text, bad.text);
        EXPECT_EQ(currentScene->userModel, nullptr);
        EXPECT_EQ(currentScene->projector().glassTexture, slide);
        EXPECT_EQ(lasting.modelIndex, ringModel);
        EXPECT_TRUE(lasting.userFiles.model.empty());
        EXPECT_TRUE(lasting.userFiles.slide.empty());
    }
}

TEST_F(DroppedFileTest, ADropWithoutASceneWaitsForTheNextScene) {
    directory.write("cube.dxf", squareDxf());
    destroyScene();

    noteDroppedFile("cube.dxf");
    openDroppedFiles();
    EXPECT_TRUE(lasting.userFiles.model.empty());
    ASSERT_TRUE(buildScene());
    openDroppedFiles();

    EXPECT_EQ(lasting.userFiles.model, "cube.dxf");
    EXPECT_TRUE(p.boxes.empty());
}

// A drop that a load's progress report takes is only noted: opened inside that load, it would
// be overwritten by it. The loop opens it once the load is done.
TEST_F(DroppedFileTest, AFileDroppedDuringALoadIsOpenedOnlyAfterIt) {
    directory.write("cube.dxf", squareDxf());
    setLoadProgressHandler(answerDuringLoad);
    p.millisecondValue += 100000;  // well after any pump before
    p.dropFile("cube.dxf");

    reportLoadProgress();
    bool openedDuringLoad = !lasting.userFiles.model.empty();
    openDroppedFiles();
    setLoadProgressHandler(nullptr);

    EXPECT_FALSE(openedDuringLoad);
    EXPECT_TRUE(p.events.empty());
    EXPECT_EQ(lasting.userFiles.model, "cube.dxf");
}

// Each file is tried in turn (the good model among them is shown); the failures come in one
// box, which names each file as its line on standard error does, the first ten of them.
TEST_F(DroppedFileTest, FilesDroppedAtOnceAreTriedInTurnAndTheirFailuresShownInOneBox) {
    directory.write("cube.dxf", squareDxf());
    std::vector<std::string> paths;
    for (int index = 0; index < 50; ++index)
        paths.push_back("gone" + std::to_string(index) + ".dxf");
    paths.insert(paths.begin() + 20, "cube.dxf");

    testing::internal::CaptureStderr();
    drop(paths);
    std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(lasting.userFiles.model, "cube.dxf");
    ASSERT_EQ(p.boxes.size(), 1u);
    const std::string& text = p.boxes[0].text;
    EXPECT_EQ(p.boxes[0].caption, "Error");
    EXPECT_EQ(text.find("Not every dropped file could be loaded:\nError: Unable to load the model: "
                        "gone0.dxf ("),
              0u)
        << text;
    EXPECT_NE(text.find("gone9.dxf"), std::string::npos);
    EXPECT_EQ(text.find("gone10.dxf"), std::string::npos);
    EXPECT_NE(text.find("... and 40 more, each named on standard error."), std::string::npos);
    EXPECT_NE(said.find("gone49.dxf: No such file or directory"), std::string::npos);
}

// One failure among the files dropped together keeps its own box.
TEST_F(DroppedFileTest, OneFailureAmongSeveralDropsShowsItsOwnBox) {
    directory.write("cube.dxf", squareDxf());

    drop(std::vector<std::string>{"cube.dxf", "gone.dxf"});

    ASSERT_EQ(p.boxes.size(), 1u);
    EXPECT_EQ(p.boxes[0].text, "Unable to load the model: gone.dxf");
    EXPECT_EQ(lasting.userFiles.model, "cube.dxf");
}

}  // namespace
