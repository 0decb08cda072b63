// Start-up with a projector image that is there but cannot be read, run as the program runs:
// a damaged JPEG or a folder in the file's place shows the image-load box and stops the start
// with the scene's box, like a missing image, and the process goes on to tear the window down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/main_loop.h"
#include "tests/scene/scene_fixture.h"

namespace {

struct UnreadableCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> spoil;  // given the data folder
};

TEST(UnreadableImage, StopsTheStartWithTheImageBoxThenTheScenesBox) {
    const UnreadableCase cases[] = {
        {"damaged JPEG",
         [](const std::filesystem::path& data) {
             std::filesystem::resize_file(data / "svetlo.jpg", 200);  // cut in its tables
         }},
        {"folder named like the JPEG",
         [](const std::filesystem::path& data) {
             std::filesystem::remove(data / "svetlo.jpg");
             std::filesystem::create_directory(data / "svetlo.jpg");
         }},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        TestPlatform platform;
        DataCopy directory;
        std::ofstream(directory.path / "data" / "init.txt") << "fullscreen = n\n";
        c.spoil(directory.path / "data");

        runProgram();

        ASSERT_EQ(platform.boxes.size(), 2u);
        EXPECT_EQ(platform.boxes[0].text, "Chyba načítania obrázka.");
        EXPECT_EQ(platform.boxes[0].caption, "data/svetlo.jpg");
        EXPECT_EQ(platform.boxes[1].text, "Chyba pri vytvarani sceny.");
        EXPECT_EQ(platform.swapCount, 0);
        EXPECT_EQ(currentScene, nullptr);
        EXPECT_FALSE(platform.windowExists);
        resetProcessState();
    }
}

}  // namespace
