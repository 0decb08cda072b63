// The images shipped in data/ all load through the program's own readers without a message,
// read as the pixels their files hold, become textures whose levels are the image and its
// means, and the glyph sheet makes a font. Runs from the repository root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/texture_loader.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"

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

// Every level of the bound texture, largest first, as tightly packed RGB rows.
struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

std::vector<Level> mipmapChain() {
    std::vector<Level> chain;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        Level l;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
        if (l.width == 0 || l.height == 0) break;
        l.pixels.resize(static_cast<std::size_t>(l.width) * l.height * 3);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, l.pixels.data());
        chain.push_back(std::move(l));
        if (chain.back().width == 1 && chain.back().height == 1) break;
    }
    return chain;
}

std::uint32_t littleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The pixels of a 24-bit uncompressed BMP (every BMP of data/ is one), taken from the file's
// bytes as they stand: rows bottom first, each padded to four bytes, blue-green-red; as RGB
// rows bottom first, the order of the readers' images.
std::vector<std::uint8_t> bmpFilePixels(const std::vector<std::uint8_t>& file, int width,
                                        int height) {
    std::size_t offset = littleEndian32(file, 10);
    std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 2; channel >= 0; --channel)
                rgb.push_back(file.at(offset + y * stride + x * 3 + channel));
    return rgb;
}

// The same JPEG decoded by ImageMagick, as RGB rows top first; empty when it fails.
std::vector<std::uint8_t> imageMagickPixels(const std::string& path) {
    std::string command = "convert '" + path + "' -depth 8 rgb:- 2>/dev/null";
    std::vector<std::uint8_t> rgb;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return rgb;
    std::uint8_t block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
        rgb.insert(rgb.end(), block, block + got);
    return pclose(pipe) == 0 ? rgb : std::vector<std::uint8_t>{};
}

// The largest difference of one channel between an image of bottom-first rows and one of
// top-first rows of the same size.
int largestDifferenceFlipped(const TextureImage& image, const std::vector<std::uint8_t>& topFirst) {
    int largest = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.rowBytes; ++x) {
            int ours = image.pixels[static_cast<std::size_t>(y) * image.rowBytes + x];
            int theirs =
                topFirst[static_cast<std::size_t>(image.height - 1 - y) * image.rowBytes + x];
            largest = std::max(largest, std::abs(ours - theirs));
        }
    return largest;
}

// Each texel of a level is the mean of the 2 x 2 texels above it (GLU's box filter), to a
// rounding; returns the largest difference found.
int largestDifferenceFromBoxMean(const Level& above, const Level& level) {
    int largest = 0;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += above.pixels[((2 * y + dy) * above.width + 2 * x + dx) * 3 + c];
                int texel = level.pixels[(y * level.width + x) * 3 + c];
                largest = std::max(largest, std::abs(4 * texel - sum));
            }
    return (largest + 3) / 4;
}

const char* const shippedImages[] = {
    "ceiling.jpg", "enamel.jpg", "floor.bmp",  "font.bmp",      "gilding.jpg",
    "lapis.bmp",   "marble.jpg", "mosaic.bmp", "porcelain.jpg", "stained.bmp",
    "svetlo.jpg",  "wall.jpg",   "wood.bmp",
};

// A BMP reads as exactly the pixels its file holds; a JPEG as the pixels another decoder
// finds in it, to within a step of rounding (the two may differ in their inverse transform),
// and in the same orientation.
TEST(ShippedImages, EveryImageReadsAsTheFileHoldsIt) {
    TestPlatform platform;
    for (const char* name : shippedImages) {
        std::string path = std::string("data/") + name;
        bool jpeg = std::string(name).ends_with(".jpg");
        std::unique_ptr<TextureImage> image =
            jpeg ? readJpegImage(path.c_str()) : readBmpImage(path.c_str());
        ASSERT_TRUE(image) << name;
        if (jpeg) {
            std::vector<std::uint8_t> decoded = imageMagickPixels(path);
            ASSERT_EQ(decoded.size(), image->pixels.size()) << name;
            EXPECT_LE(largestDifferenceFlipped(*image, decoded), 2) << name;
        } else {
            EXPECT_EQ(image->pixels,
                      bmpFilePixels(readFileBytes(path), image->width, image->height))
                << name;
        }
    }
    EXPECT_TRUE(platform.boxes.empty());
}

// Every shipped image is square with a power-of-two side, so the texture's largest level is
// the image as read, and each level below halves the side down to one texel, each texel the
// mean of the four above it.
TEST(ShippedImages, EveryTextureIsTheImageWithEachLevelTheMeanOfTheOneAbove) {
    TestPlatform platform;
    platform.makeOffscreenContext(64, 64);
    edgeClampSupported = true;
    for (const char* name : shippedImages) {
        std::string path = std::string("data/") + name;
        std::unique_ptr<TextureImage> image = std::string(name).ends_with(".jpg")
                                                  ? readJpegImage(path.c_str())
                                                  : readBmpImage(path.c_str());
        ASSERT_TRUE(image) << name;
        GLuint texture = 0;
        ASSERT_EQ(loadTexture(name, &texture), 1) << name;
        std::vector<Level> chain = mipmapChain();
        ASSERT_FALSE(chain.empty()) << name;
        EXPECT_EQ(chain[0].width, image->width) << name;
        EXPECT_EQ(chain[0].height, image->height) << name;
        EXPECT_EQ(chain[0].pixels, image->pixels) << name;
        for (std::size_t level = 1; level < chain.size(); ++level) {
            ASSERT_EQ(chain[level].width, std::max(chain[level - 1].width / 2, 1)) << name;
            ASSERT_EQ(chain[level].height, std::max(chain[level - 1].height / 2, 1)) << name;
            EXPECT_LE(largestDifferenceFromBoxMean(chain[level - 1], chain[level]), 1)
                << name << ", level " << level;
        }
        EXPECT_EQ(chain.back().width * chain.back().height, 1) << name;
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
