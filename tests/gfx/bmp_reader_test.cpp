// The BMP reader: every supported depth with and without the file header, stored either way
// up; what it must refuse; and that damaged files never take it outside their bytes.
#include "gfx/bmp_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

#include "tests/gfx/image_fixtures.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

// Field offsets in a file with the 14-byte file header.
constexpr std::size_t pixelOffsetField = 10;
constexpr std::size_t infoSizeField = 14;
constexpr std::size_t widthField = 18;
constexpr std::size_t heightField = 22;
constexpr std::size_t depthField = 28;
constexpr std::size_t coloursUsedField = 46;

int coloursFor(int bits) {
    return bits == 1 ? 2 : bits <= 8 ? 6 : 0;
}

std::vector<std::uint8_t> validBmp(int bits, int width = 5, int height = 3) {
    BmpLayout layout;
    layout.bitsPerPixel = bits;
    return encodeBmp(width, height, makeImage(width, height, coloursFor(bits)), layout);
}

std::unique_ptr<TextureImage> decode(const std::vector<std::uint8_t>& bytes) {
    return decodeBmp(bytes.data(), bytes.size());
}

// bits, with file header, top row first, width, height
using Layout = std::tuple<int, bool, bool, int, int>;

class EveryLayout : public testing::TestWithParam<Layout> {};

TEST_P(EveryLayout, DecodesToTightRgbRowsBottomRowFirst) {
    auto [bits, fileHeader, topDown, width, height] = GetParam();
    std::vector<std::uint8_t> rgb = makeImage(width, height, coloursFor(bits));
    BmpLayout layout{bits, fileHeader, topDown, 0};

    std::unique_ptr<TextureImage> image = decode(encodeBmp(width, height, rgb, layout));

    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, width);
    EXPECT_EQ(image->height, height);
    EXPECT_EQ(image->rowBytes, 3 * width);
    EXPECT_EQ(image->pixels, rgb);
}

std::string layoutName(const testing::TestParamInfo<Layout>& info) {
    auto [bits, fileHeader, topDown, width, height] = info.param;
    return std::to_string(bits) + "bit" + (fileHeader ? "File" : "Bare") +
           (topDown ? "TopDown" : "BottomUp") + std::to_string(width) + "x" +
           std::to_string(height);
}

INSTANTIATE_TEST_SUITE_P(DepthsHeadersOrdersAndOddWidths, EveryLayout,
                         testing::Combine(testing::Values(1, 4, 8, 24, 32), testing::Bool(),
                                          testing::Bool(), testing::Values(4, 3, 5, 1),
                                          testing::Values(2, 3)),
                         layoutName);

// Written out byte by byte, so that the reader is checked against the format and not only
// against our own writer: 2 x 2 pixels, 24 bits, no file header, rows padded to 8 bytes.
TEST(BmpReader, ReadsAHandWrittenHeaderlessFile) {
    std::vector<std::uint8_t> bytes = {
        40,  0, 0,   0,   2,   0,   0,  0,
        2,   0, 0,   0,   1,   0,   24, 0,  // size, width, height, planes, bits
        0,   0, 0,   0,   16,  0,   0,  0,
        0,   0, 0,   0,   0,   0,   0,  0,  // compression, image size, dpi
        0,   0, 0,   0,   0,   0,   0,  0,  // colours used, important
        0,   0, 255, 0,   255, 0,   0,  0,  // bottom row: red, green (BGR)
        255, 0, 0,   255, 255, 255, 0,  0,  // top row: blue, white
    };
    std::unique_ptr<TextureImage> image = decode(bytes);
    ASSERT_TRUE(image);
    std::vector<std::uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    EXPECT_EQ(image->pixels, expected);
}

// 1 bit, 3 x 1: palette black and white, pixels 0 1 1 in the byte's top bits.
TEST(BmpReader, ReadsAHandWrittenOneBitFile) {
    std::vector<std::uint8_t> bytes = {
        40,         0, 0, 0, 3,   0,   0,   0, 1, 0, 0, 0, 1, 0, 1, 0,  //
        0,          0, 0, 0, 4,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0,  //
        2,          0, 0, 0, 0,   0,   0,   0,                          // two colours
        0,          0, 0, 0, 255, 255, 255, 0,                          // palette
        0b01100000, 0, 0, 0,                                            // the row
    };
    std::unique_ptr<TextureImage> image = decode(bytes);
    ASSERT_TRUE(image);
    std::vector<std::uint8_t> expected = {0, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(image->pixels, expected);
}

struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> withCompression(int bits, std::uint32_t compression) {
    BmpLayout layout{bits, true, false, compression};
    return encodeBmp(4, 2, makeImage(4, 2, coloursFor(bits)), layout);
}

std::vector<std::uint8_t> patched32(std::vector<std::uint8_t> bytes, std::size_t at,
                                    std::uint32_t value) {
    patch32(bytes, at, value);
    return bytes;
}

std::vector<std::uint8_t> patched16(std::vector<std::uint8_t> bytes, std::size_t at,
                                    std::uint16_t value) {
    patch16(bytes, at, value);
    return bytes;
}

std::vector<std::uint8_t> indexedPastPalette(int bits, std::size_t paletteSize,
                                             std::uint8_t index) {
    std::vector<std::array<std::uint8_t, 3>> palette(paletteSize, {10, 20, 30});
    return encodeBmpIndexed(4, 2, {0, 0, 0, 0, 0, index, 0, 0}, palette, BmpLayout{bits});
}

std::vector<BrokenCase> brokenCases() {
    return {
        {"Empty", {}},
        {"OnlyTheMagic", {'B', 'M'}},
        {"Rle8", withCompression(8, 1)},
        {"Rle4", withCompression(4, 2)},
        {"BitFields", withCompression(32, 3)},
        {"EmbeddedJpeg", withCompression(24, 4)},
        {"EmbeddedPng", withCompression(24, 5)},
        {"WidthZero", patched32(validBmp(24), widthField, 0)},
        {"HeightZero", patched32(validBmp(24), heightField, 0)},
        {"WidthNegative", patched32(validBmp(24), widthField, static_cast<std::uint32_t>(-5))},
        {"WidthHuge", patched32(validBmp(24), widthField, 0x7FFFFFFF)},
        {"HeightMostNegative", patched32(validBmp(24), heightField, 0x80000000u)},
        {"SideOverLimit", patched32(validBmp(1, 1, 1), widthField, 32769)},
        {"ProductOverLimit",
         patched32(patched32(validBmp(1, 1, 1), widthField, 30000), heightField, 30000)},
        {"SixteenBits", patched16(validBmp(24), depthField, 16)},
        {"TwoBits", patched16(validBmp(8), depthField, 2)},
        {"ZeroBits", patched16(validBmp(24), depthField, 0)},
        {"CoreHeader", patched32(validBmp(24), infoSizeField, 12)},
        {"InfoSizeZero", patched32(validBmp(24), infoSizeField, 0)},
        {"InfoSizePastFile", patched32(validBmp(24), infoSizeField, 124)},
        {"PixelOffsetPastFile", patched32(validBmp(24), pixelOffsetField, 0xFFFFFFF0u)},
        {"MoreColoursThanTheDepthIndexes", patched32(validBmp(8), coloursUsedField, 300)},
        {"PaletteLongerThanFile", patched32(validBmp(24), coloursUsedField, 0x40000000)},
        {"EightBitIndexPastPalette", indexedPastPalette(8, 2, 5)},
        {"FourBitIndexPastPalette", indexedPastPalette(4, 3, 15)},
        {"OneBitIndexPastPalette", indexedPastPalette(1, 1, 1)},
    };
}

class BrokenBmp : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBmp, GivesNoImage) {
    EXPECT_FALSE(decode(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenBmp, testing::ValuesIn(brokenCases()),
                         [](const testing::TestParamInfo<BrokenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BmpReader, AcceptsTheLargestSide) {
    std::unique_ptr<TextureImage> image = decode(validBmp(1, 32768, 1));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32768);
}

TEST(BmpReader, ExtraPaletteEntriesOfADirectColourFileAreSkippedWithoutFileHeader) {
    // A 24-bit file may carry a palette (colours used > 0); its rows then follow it.
    std::vector<std::uint8_t> rgb = makeImage(3, 2, 0);
    std::vector<std::uint8_t> bytes = encodeBmp(3, 2, rgb, BmpLayout{24, false});
    patch32(bytes, 32, 2);  // colours used, in the headerless layout
    bytes.insert(bytes.begin() + 40, 8, 0x77);
    std::unique_ptr<TextureImage> image = decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, rgb);
}

class EveryDepth : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(EveryDepth, EveryTruncationGivesNoImage) {
    auto [bits, fileHeader] = GetParam();
    std::vector<std::uint8_t> bytes =
        encodeBmp(5, 3, makeImage(5, 3, coloursFor(bits)), BmpLayout{bits, fileHeader});
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(decodeBmp(bytes.data(), length)) << "cut to " << length << " bytes";
    EXPECT_TRUE(decodeBmp(bytes.data(), bytes.size()));
}

TEST_P(EveryDepth, DamagedBytesGiveAWholeImageOrNone) {
    auto [bits, fileHeader] = GetParam();
    std::vector<std::uint8_t> valid =
        encodeBmp(5, 3, makeImage(5, 3, coloursFor(bits)), BmpLayout{bits, fileHeader});
    for (std::size_t at = 0; at < valid.size(); ++at)
        for (std::uint8_t value : {std::uint8_t(valid[at] ^ 0xFF), std::uint8_t(valid[at] ^ 0x80),
                                   std::uint8_t(0), std::uint8_t(0xFF)}) {
            std::vector<std::uint8_t> bytes = valid;
            bytes[at] = value;
            std::unique_ptr<TextureImage> image = decode(bytes);
            if (!image) continue;
            ASSERT_GT(image->width, 0);
            ASSERT_GT(image->height, 0);
            EXPECT_EQ(image->rowBytes, 3 * image->width);
            EXPECT_EQ(image->pixels.size(), std::size_t(image->rowBytes) * image->height)
                << "byte " << at << " set to " << int(value);
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, EveryDepth,
                         testing::Combine(testing::Values(1, 4, 8, 24, 32), testing::Bool()));

TEST(ReadBmpImage, ReadsAFile) {
    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    std::vector<std::uint8_t> rgb = makeImage(3, 2, 0);
    writeFileBytes("data/a.bmp", encodeBmp24(3, 2, rgb));

    std::unique_ptr<TextureImage> image = readBmpImage("data/a.bmp");

    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, rgb);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST(ReadBmpImage, MissingOrUnreadableFilesGiveNoImageAndShowNothing) {
    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    writeFileText("data/text.bmp", "not an image");

    EXPECT_FALSE(readBmpImage(nullptr));
    EXPECT_FALSE(readBmpImage("data/missing.bmp"));
    EXPECT_FALSE(readBmpImage("data/text.bmp"));
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
