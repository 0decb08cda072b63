// Files dropped onto the window, through the test platform's drop event and the window
// procedure: a model becomes the tenth model, an image the slide, anything else a message.
#include "app/dropped_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gl_window.h"
#include "app/scene_hosting.h"
#include "app/window_procedure.h"
#include "scene/lasting_state.h"
#include "scene/model_state.h"
#include "tests/app/shell_state.h"
#include "tests/app/work_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/dxf_writer.h"

namespace {

std::string squareDxf() {
    return encodeDxf(
        {{"", {Vector3{-1, -1, 0}, Vector3{1, -1, 0}, Vector3{1, 1, 0}, Vector3{-1, 1, 0}}}});
}

std::string solidBmp() {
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
    // The drop as the loop takes it: from the platform's queue into the window procedure.
    void drop(const std::string& path) {
        p.dropFile(path);
        PlatformEvent event;
        ASSERT_TRUE(p.pollEvent(event));
        windowProcedure(event);
    }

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

TEST_F(DroppedFileTest, WithoutASceneADropDoesNothing) {
    directory.write("cube.dxf", squareDxf());
    destroyScene();

    openDroppedFile("cube.dxf");

    EXPECT_TRUE(lasting.userFiles.model.empty());
    EXPECT_TRUE(p.boxes.empty());
}

}  // namespace
