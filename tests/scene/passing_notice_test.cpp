// A passing notice of the HUD goes as soon as what it says stops being true: the notice of a
// screenshot that could not be written goes with the next screenshot that is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/input_state.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace fs = std::filesystem;

// Bright pixels in the HUD's third row, where the notice of a lone projector stands.
int noticePixels(const Picture& p) {
    int bright = 0;
    for (int y = 552; y < 568; ++y)
        for (int x = 0; x < 400; ++x) bright += p.brightness(x, y) >= 720;
    return bright;
}

TEST_F(SceneTest, AScreenshotWrittenTakesBackTheNoticeOfOneThatFailed) {
    DataCopy directory;
    lasting.modelIndex = noModel;
    settle();
    // Every number taken, so that no screenshot can be written.
    for (int number = 0; number < 99; ++number) {
        const std::string name =
            "screen" + std::to_string(number / 10) + std::to_string(number % 10);
        for (const char* kind : {".raw", ".png"}) std::ofstream(name + kind) << "old";
    }

    ::testing::internal::CaptureStderr();
    inputState.keys['F'] = 1;
    frame();
    frame();
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(scene->screenshotFailure.find("all taken"), std::string::npos)
        << scene->screenshotFailure;
    EXPECT_GT(noticePixels(picture()), 20);

    fs::remove("screen98.raw");
    fs::remove("screen98.png");
    ::testing::internal::CaptureStderr();
    inputState.keys['F'] = 1;
    frame();
    frame();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::file_size("screen98.raw"), 3u * screenWidth * screenHeight);
    EXPECT_TRUE(scene->screenshotFailure.empty());
    EXPECT_EQ(noticePixels(picture()), 0);
}

}  // namespace
