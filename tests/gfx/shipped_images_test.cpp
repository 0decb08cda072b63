// The images shipped in data/ all load through the program's own readers without a message,
// give the very texels they gave before the readers learnt new formats, and the glyph sheet
// makes a font. Runs from the repository root.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

// FNV-1a over the bytes: a change of any texel changes the value.
std::uint64_t fingerprint(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// Every level of the bound texture, one after the other, as tightly packed RGB.
std::vector<std::uint8_t> mipmapChain() {
    std::vector<std::uint8_t> chain;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width == 0 || height == 0) break;
        std::size_t at = chain.size();
        chain.resize(at + static_cast<std::size_t>(width) * height * 3);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, chain.data() + at);
        if (width == 1 && height == 1) break;
    }
    return chain;
}

struct PinnedImage {
    const char* name;
    std::uint64_t decoded;   // the reader's RGB rows
    std::uint64_t uploaded;  // every level of the texture loadTexture makes
};

// Taken from the readers before PNG, bit fields, RLE and signature dispatch were added.
const PinnedImage pinnedImages[] = {
    {"ceiling.jpg", 0x192876cf6aae725full, 0x7b4655a803028250ull},
    {"enamel.jpg", 0x7066f7ebcb9d4429ull, 0x17af4e9fd6ab1988ull},
    {"floor.bmp", 0xf8cab2d5c75f0968ull, 0x5bac93779ca9f589ull},
    {"font.bmp", 0x4036151a38a7c045ull, 0x1456d6b515f88f54ull},
    {"gilding.jpg", 0x43aa0ab53da738ebull, 0xb38e5ac4ddf5a562ull},
    {"lapis.bmp", 0x90504b22155410b9ull, 0x42d97ce92221f81dull},
    {"marble.jpg", 0x7744f681356fafbbull, 0xa08584da59b19ef3ull},
    {"mosaic.bmp", 0xe0d77deba07321c7ull, 0x8cca20a8cd7f7fa4ull},
    {"porcelain.jpg", 0xa09ce9d082adf94full, 0x2b161260828bf7d7ull},
    {"stained.bmp", 0xee8002b5b469bb14ull, 0xe4a2a8f98c78909eull},
    {"svetlo.jpg", 0x2d83d0903878007dull, 0x74374d29b5a0a537ull},
    {"wall.jpg", 0x6548e013b11cb4e4ull, 0x8705c4cd01e8f028ull},
    {"wood.bmp", 0x3ab1bafcc85fded0ull, 0xf08eaf669defcf82ull},
};

TEST(ShippedImages, EveryImageGivesTheSamePixelsAsBefore) {
    TestPlatform platform;
    platform.makeOffscreenContext(64, 64);
    edgeClampSupported = true;
    for (const PinnedImage& pinned : pinnedImages) {
        std::string path = std::string("data/") + pinned.name;
        std::unique_ptr<TextureImage> image = std::string(pinned.name).ends_with(".jpg")
                                                  ? readJpegImage(path.c_str())
                                                  : readBmpImage(path.c_str());
        ASSERT_TRUE(image) << pinned.name;
        GLuint texture = 0;
        ASSERT_EQ(loadTexture(pinned.name, &texture), 1) << pinned.name;
        EXPECT_EQ(fingerprint(image->pixels), pinned.decoded) << pinned.name;
        EXPECT_EQ(fingerprint(mipmapChain()), pinned.uploaded) << pinned.name;
    }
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
