// The images shipped in data/ all load through the program's own readers without a message,
// and the glyph sheet makes a font. Runs from the repository root.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/bitmap_font.h"
#include "gfx/texture_loader.h"
#include "tests/support/test_platform.h"

namespace {

TEST(ShippedImages, EveryImageInDataLoadsAsATexture) {
    TestPlatform platform;
    platform.makeOffscreenContext(64, 64);
    int images = 0;
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        std::string name = entry.path().filename().string();
        std::string extension = entry.path().extension().string();
        if (extension != ".bmp" && extension != ".jpg") continue;
        GLuint texture = 0;
        EXPECT_EQ(loadTexture(name.c_str(), &texture), 1) << name;
        ++images;
    }
    EXPECT_GT(images, 0);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST(ShippedImages, GlyphSheetMakesAFont) {
    TestPlatform platform;
    platform.makeOffscreenContext(64, 64);
    int failureFlag = 1;
    BitmapFont font("data/font.bmp", failureFlag);
    EXPECT_EQ(failureFlag, 0);
    EXPECT_TRUE(glIsList(font.listBase));
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
