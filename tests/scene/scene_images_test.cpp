// Start-up with the user's own projector images: one that is there but cannot be read (a
// damaged JPEG, a folder in the file's place) shows the image-load box and stops the start
// with the scene's box, like a missing image; a slide that is not square is projected and shown
// on the pane centred on a black square.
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

// A 24-bit BMP of 8 x 4 pixels, the bottom two rows red and the top two blue.
void writeWideBmp(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes = {'B', 'M', 150, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  //
                                       40,  0,   0,   0, 8, 0, 0, 0, 4, 0, 0,  0, 1, 0, 24, 0};
    bytes.resize(54, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t blue = y >= 2 ? 255 : 0;
            bytes.insert(bytes.end(), {blue, 0, static_cast<std::uint8_t>(255 - blue)});
        }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(SlideImage, WideSlideBecomesASquareTextureWithBlackBandsAboveAndBelow) {
    resetProcessState();
    TestPlatform platform;
    DataCopy directory;
    writeWideBmp(directory.path / "data" / "stained.bmp");
    platform.makeOffscreenContext(64, 64);

    auto scene = std::make_unique<Scene>();

    ASSERT_EQ(loadFailed, 0);
    glBindTexture(GL_TEXTURE_2D, scene->glassTexture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_EQ(width, 8);
    ASSERT_EQ(height, 8);
    std::vector<std::uint8_t> rgb(8 * 8 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    auto at = [&](int y) {
        return std::vector<int>(&rgb[(y * 8 + 4) * 3], &rgb[(y * 8 + 4) * 3 + 3]);
    };
    EXPECT_EQ(at(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(at(2), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(5), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(at(7), (std::vector<int>{0, 0, 0}));
    scene.reset();
    resetProcessState();
}

}  // namespace
