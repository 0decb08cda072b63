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
// In a headerless file the same fields sit 14 bytes earlier, so colours used moves from 46 to 32.
constexpr std::size_t infoSizeField = 14;
constexpr std::size_t widthField = 18;
constexpr std::size_t heightField = 22;
constexpr std::size_t depthField = 28;
constexpr std::size_t coloursUsedField = 46;

// Number of distinct colours a fixture may use at a depth. One bit can index 2 colours; 4 and 8
// bits get 6, well inside their index range. 24 and 32 bits give 0, since their pixels hold the
// colour itself.
int coloursFor(int bits) {
    return bits == 1 ? 2 : bits <= 8 ? 6 : 0;
}

// Encodes an intact file with only the depth changed from the layout's defaults. The cases below
// patch it at the field offsets above, which count the file header, so the default layout has to
// keep that header. The default width of 5 leaves rows that need padding at 24 bits: 15 bytes
// padded to 16.
std::vector<std::uint8_t> validBmp(int bits, int width = 5, int height = 3) {
    BmpLayout layout;
    layout.bitsPerPixel = bits;
    return encodeBmp(width, height, makeImage(width, height, coloursFor(bits)), layout);
}

// Decodes without asking for a reason; tests that check the text call decodeBmp with its third
// argument instead.
std::unique_ptr<TextureImage> decode(const std::vector<std::uint8_t>& bytes) {
    return decodeBmp(bytes.data(), bytes.size());
}

// bits, with file header, top row first, width, height
using Layout = std::tuple<int, bool, bool, int, int>;

class EveryLayout : public testing::TestWithParam<Layout> {};

// The expected pixels are the same array that was encoded, whichever row order the file uses. A
// top-down file must therefore come out flipped to bottom row first, and the row padding must be
// gone, as rowBytes is exactly 3 times the width.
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

// Builds a test name such as 24bitFileBottomUp4x2. GoogleTest needs each name in a suite to be
// unique and made of letters, digits and underscores, so all five parameters go in and no other
// separators are used.
std::string layoutName(const testing::TestParamInfo<Layout>& info) {
    auto [bits, fileHeader, topDown, width, height] = info.param;
    return std::to_string(bits) + "bit" + (fileHeader ? "File" : "Bare") +
           (topDown ? "TopDown" : "BottomUp") + std::to_string(width) + "x" +
           std::to_string(height);
}

// The widths cover the padding cases. At 24 bits, widths 4, 3, 5 and 1 take 12, 9, 15 and 3 bytes,
// so they need 0, 3, 1 and 1 pad bytes. Odd widths also leave half a byte unused at 4 bits.
INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout,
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
    // Blue-green-red triples are turned round and the two pad bytes of each row dropped, so 16
    // stored bytes become 12.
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

// One input that must be refused. The name becomes part of the test name, so it has to be unique
// and free of spaces and punctuation.
struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> withCompression(int bits, std::uint32_t compression) {
    BmpLayout layout{bits, true, false, compression};
    return encodeBmp(4, 2, makeImage(4, 2, coloursFor(bits)), layout);
}

// Takes the bytes by value and returns the changed copy, so calls can be nested to damage two
// fields, as ProductOverLimit does.
std::vector<std::uint8_t> patched32(std::vector<std::uint8_t> bytes, std::size_t at,
                                    std::uint32_t value) {
    patch32(bytes, at, value);
    return bytes;
}

// For two-byte fields: a 32-bit patch at the depth, offset 28, would also overwrite the
// compression at offset 30.
std::vector<std::uint8_t> patched16(std::vector<std::uint8_t> bytes, std::size_t at,
                                    std::uint16_t value) {
    patch16(bytes, at, value);
    return bytes;
}

// A 4 x 2 image of index 0 except for the sixth pixel. The given index fits the depth but not the
// palette: with 4 bits and 3 entries, 15 can be stored yet names no colour.
std::vector<std::uint8_t> indexedPastPalette(int bits, std::size_t paletteSize,
                                             std::uint8_t index) {
    std::vector<std::array<std::uint8_t, 3>> palette(paletteSize, {10, 20, 30});
    return encodeBmpIndexed(4, 2, {0, 0, 0, 0, 0, index, 0, 0}, palette, BmpLayout{bits});
}

// The info header's first fields; the rest of its bytes are 0.
struct InfoFields {
    // The cases fill this struct by position, as in {40, 2, 2, 16, 3, 0}, so reordering the fields
    // would silently change every fixture.
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha: in headers of 56 or more
};

// A BMP with the file header: the info header, then `between` (masks or palette), then the
// pixel bytes, which the pixel offset points at.
std::vector<std::uint8_t> bmpFile(const InfoFields& info, const std::vector<std::uint8_t>& between,
                                  const std::vector<std::uint8_t>& pixels) {
    // Starts as zeros just long enough for both headers; the rest is appended after the patches.
    // For a 2 x 2 bit-field file of 16 bits, the headers take 54 bytes and the masks 12, so the
    // pixels start at 66 and the file ends at 74.
    std::vector<std::uint8_t> bytes(14 + info.size, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    std::uint32_t pixelsAt = static_cast<std::uint32_t>(14 + info.size + between.size());
    patch32(bytes, 2, static_cast<std::uint32_t>(pixelsAt + pixels.size()));
    patch32(bytes, pixelOffsetField, pixelsAt);
    patch32(bytes, infoSizeField, info.size);
    // The cast keeps the bit pattern of a negative size: a height of -1 is stored as 0xFFFFFFFF,
    // which marks a top-down image.
    patch32(bytes, widthField, static_cast<std::uint32_t>(info.width));
    patch32(bytes, heightField, static_cast<std::uint32_t>(info.height));
    // The number of planes, which the format fixes at 1.
    patch16(bytes, 26, 1);
    patch16(bytes, depthField, info.bits);
    patch32(bytes, 30, info.compression);
    patch32(bytes, coloursUsedField, info.coloursUsed);
    // The masks take offsets 54 to 69, right after the first 40 bytes of the info header. A
    // 56-byte header ends exactly at 70; with a 40-byte one the vector ends at 54 and these writes
    // would fall outside it.
    if (info.size >= 56)
        for (int i = 0; i < 4; ++i) patch32(bytes, 54 + 4 * i, info.masks[i]);
    bytes.insert(bytes.end(), between.begin(), between.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// Writes the low bytes of each value, lowest first: 0xF800 with two bytes each becomes 00 F8.
// bytesEach must not exceed 4, because shifting a 32-bit value by 32 or more is undefined.
std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& values, int bytesEach) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t value : values)
        for (int i = 0; i < bytesEach; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> 8 * i));
    return bytes;
}

// 2 x 2 pixels with bit fields and the 40-byte header, the three masks right after it.
std::vector<std::uint8_t> bitFieldFile(std::uint16_t bits, const std::vector<std::uint32_t>& masks,
                                       const std::vector<std::uint32_t>& pixelsBottomUp) {
    // Compression 3 means bit fields. Two pixels a row take 4 bytes at 16 bits and 8 at 32, both
    // multiples of 4, so the pixel values can follow one another without padding.
    return bmpFile({40, 2, 2, bits, 3, 0}, littleEndian(masks, 4),
                   littleEndian(pixelsBottomUp, bits / 8));
}

// Palette of the run-length fixtures: index 0 grey, 1 red, 2 green, 3 blue.
const std::vector<std::uint8_t> runPalette = {
    90, 90, 90, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0,  // blue-green-red-unused quads
};

std::vector<std::uint8_t> rle8File(std::int32_t width, std::int32_t height,
                                   const std::vector<std::uint8_t>& codes) {
    // Declares 3 colours although runPalette holds 4, so index 3 is past the palette even though
    // its bytes are in the file. The pixel offset still steps over all 16 palette bytes. Blue is
    // only reachable through a file that declares 4 colours.
    return bmpFile({40, width, height, 8, 1, 3}, runPalette, codes);
}

// Each entry has to end in a refusal. Several numbers are picked to upset careless arithmetic:
// 0x40000000 palette entries of 4 bytes make 2^32, which is 0 in 32 bits; the most negative height
// has no positive counterpart in 32 bits; and a pixel offset of 0xFFFFFFF0 wraps round once 16 is
// added.
std::vector<BrokenCase> brokenCases() {
    // The run-length cases each break one rule: a run of 5 in a row of 4, a move down in an image
    // one row high, four literals announced with two present, and codes that stop after the first
    // of two rows. SideOverLimit is one past the largest accepted side, while ProductOverLimit
    // keeps both sides under that limit and exceeds only the pixel count.
    return {
        {"Empty", {}},
        {"OnlyTheMagic", {'B', 'M'}},
        {"Rle8WithTwentyFourBits", withCompression(24, 1)},
        {"Rle4WithEightBits", withCompression(8, 2)},
        {"BitFieldsWithTwentyFourBits", withCompression(24, 3)},
        {"BitFieldsWithEightBits", withCompression(8, 3)},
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
        {"SixteenBitsRunLength", patched32(patched16(validBmp(24), depthField, 16), 30, 1)},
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
        {"MaskWithAGap", bitFieldFile(16, {0x0F0F, 0x00F0, 0}, {0, 0, 0, 0})},
        {"MasksPastTheFile", bmpFile({40, 1, 1, 32, 3, 0}, {0, 0, 0xFF, 0}, {})},
        {"RunPastTheRowEnd", rle8File(4, 1, {5, 1, 0, 1})},
        {"DeltaPastTheImage", rle8File(4, 1, {0, 2, 0, 1, 1, 1, 0, 1})},
        {"RunIndexPastPalette", rle8File(4, 1, {4, 3, 0, 1})},
        {"LiteralsCutOff", rle8File(4, 1, {0, 4, 1, 1})},
        {"CodesEndBeforeTheLastRow", rle8File(4, 2, {4, 1, 0, 0})},
        {"RunLengthTopDown", rle8File(4, -1, {4, 1, 0, 1})},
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
    // One bit a pixel keeps the file small: 32768 pixels take 4096 bytes. One more pixel of width
    // is refused in the SideOverLimit case.
    std::unique_ptr<TextureImage> image = decode(validBmp(1, 32768, 1));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32768);
}

TEST(BmpReader, ExtraPaletteEntriesOfADirectColourFileAreSkippedWithoutFileHeader) {
    // A 24-bit file may carry a palette (colours used > 0); its rows then follow it.
    std::vector<std::uint8_t> rgb = makeImage(3, 2, 0);
    // Without a file header there is no pixel offset to read, so the reader has to work out where
    // the rows start: 40 header bytes plus 2 entries of 4 bytes gives 48.
    std::vector<std::uint8_t> bytes = encodeBmp(3, 2, rgb, BmpLayout{24, false});
    patch32(bytes, 32, 2);  // colours used, in the headerless layout
    // The filler is not zero, so rows read from offset 40 would show up as wrong colours.
    bytes.insert(bytes.begin() + 40, 8, 0x77);
    std::unique_ptr<TextureImage> image = decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, rgb);
}

using Rgb = std::vector<std::uint8_t>;
const Rgb red = {255, 0, 0};
const Rgb green = {0, 255, 0};
const Rgb blue = {0, 0, 255};
const Rgb grey = {90, 90, 90};
const Rgb black = {0, 0, 0};

// Joins colours into the layout of decoded pixels, so the arguments run left to right from the
// bottom row up.
Rgb pixels(std::initializer_list<Rgb> colours) {
    Rgb all;
    for (const Rgb& colour : colours) all.insert(all.end(), colour.begin(), colour.end());
    return all;
}

struct DirectCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Rgb expected;  // 2 x 2, bottom row first
};

// The forms GIMP and ImageMagick write: 16 bits as 5-6-5 or 5-5-5 and 32 bits with their
// masks in the V4 or V5 header (with an alpha mask, whose bits are not colour), in any order.
std::vector<DirectCase> directCases() {
    // The pixels used with this header carry different alpha values, 0x80, 0xFF, 0 and 0x40, and
    // must still give plain red, green, blue and grey; 0x5A is 90.
    InfoFields v5{124, 2, 2, 32, 3, 0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
    InfoFields v4{108, 2, 2, 32, 3, 0, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}};
    // Same masks as v4 but compression 0, so they must not be applied: 0x00FF0000 has to decode as
    // red, where the masks would make it blue.
    InfoFields v4Rgb{108, 2, 2, 32, 0, 0, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}};
    InfoFields v3{56, 2, 2, 16, 3, 0, {0x0F00, 0x00F0, 0x000F, 0xF000}};
    // Narrow channels are stretched to the full 0 to 255. In 0x4210 each 5-bit channel is 16 of
    // 31, and 16 x 255 / 31 is 131.6, hence 132. In 0x0888 each 4-bit channel is 8 of 15, which
    // gives exactly 136.
    return {
        {"BitFields16As565",
         bitFieldFile(16, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0, 0x001F, 0xFFFF}),
         pixels({red, green, blue, {255, 255, 255}})},
        {"Uncompressed16As555",
         bmpFile({40, 2, 2, 16, 0, 0}, {}, littleEndian({0x7C00, 0x03E0, 0x001F, 0x4210}, 2)),
         pixels({red, green, blue, {132, 132, 132}})},
        {"V3Header16As444", bmpFile(v3, {}, littleEndian({0xFF00, 0x00F0, 0x000F, 0x0888}, 2)),
         pixels({red, green, blue, {136, 136, 136}})},
        {"V5Header32WithAlphaMask",
         bmpFile(v5, {}, littleEndian({0x80FF0000, 0xFF00FF00, 0x000000FF, 0x405A5A5A}, 4)),
         pixels({red, green, blue, grey})},
        {"V4Header32RedInTheLowByte",
         bmpFile(v4, {}, littleEndian({0x000000FF, 0x0000FF00, 0x00FF0000, 0x005A5A5A}, 4)),
         pixels({red, green, blue, grey})},
        {"V4Header32UncompressedIgnoresItsMasks",
         bmpFile(v4Rgb, {}, littleEndian({0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 4)),
         pixels({red, green, blue, black})},
    };
}

class DirectColour : public testing::TestWithParam<DirectCase> {};

TEST_P(DirectColour, DecodesItsMasks) {
    std::unique_ptr<TextureImage> image = decode(GetParam().bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, DirectColour, testing::ValuesIn(directCases()),
                         [](const testing::TestParamInfo<DirectCase>& info) {
                             return std::string(info.param.name);
                         });

// 4 x 3: a run; literals (padded to an even count) and a run; a move right, a run, the end.
const std::vector<std::uint8_t> rle8Codes = {
    4, 1, 0, 0,                    // row 0: four red, end of row
    0, 3, 0, 1, 2, 0, 1, 2, 0, 0,  // row 1: grey red green (one pad byte), one green
    0, 2, 2, 0, 2, 1, 0, 1,        // row 2: two skipped, two red, end of image
};

// Palette entry 0 is grey, not black, so a pixel the codes skip can be told from one drawn with
// index 0. Row 2 starts with a move of two to the right, and those two pixels come out black.
TEST(BmpReader, DecodesRunLength8WithSkippedPixelsBlack) {
    std::unique_ptr<TextureImage> image = decode(rle8File(4, 3, rle8Codes));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels,
              pixels({red, red, red, red, grey, red, green, green, black, black, red, red}));
}

TEST(BmpReader, DecodesRunLength4TakingTheTwoIndicesInTurn) {
    std::vector<std::uint8_t> codes = {
        5, 0x12, 0,    0,              // row 0: red green red green red
        0, 3,    0x12, 0x30, 2, 0x00,  // row 1: literals red green blue, then two grey
        0, 1,
    };
    // Four colours are declared here, so index 3, blue, is valid. A run alternates the two halves
    // of its byte, high half first: five pixels of 0x12 give 1 2 1 2 1. The three literals use
    // 0x12 and the high half of 0x30; two bytes are already an even count, so no pad byte follows.
    std::unique_ptr<TextureImage> image = decode(bmpFile({40, 5, 2, 4, 2, 4}, runPalette, codes));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, pixels({red, green, red, green, red, red, green, blue, grey, grey}));
}

TEST(BmpReader, EveryTruncationOfRunLengthCodesGivesNoImageAndSaysSo) {
    std::vector<std::uint8_t> bytes = rle8File(4, 3, rle8Codes);
    // The longest cuts have every pixel drawn and lack only part or all of the closing 0 1, so the
    // end-of-image code is required even when the picture is complete.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::string reason;
        EXPECT_FALSE(decodeBmp(bytes.data(), length, &reason)) << "cut to " << length;
        EXPECT_EQ(reason, "truncated BMP file") << "cut to " << length;
    }
}

// One string serves all four calls and each expected text differs from the one before, so a
// refusal that left the old reason in place would fail.
TEST(BmpReader, RefusalsSayWhy) {
    std::string reason;
    EXPECT_FALSE(decodeBmp(nullptr, 0, &reason));
    EXPECT_EQ(reason, "truncated BMP file");
    std::vector<std::uint8_t> jpegInside = withCompression(24, 4);
    EXPECT_FALSE(decodeBmp(jpegInside.data(), jpegInside.size(), &reason));
    EXPECT_EQ(reason, "unsupported BMP compression");
    // Compression 0 is valid, which leaves the depth as the only thing to refuse.
    std::vector<std::uint8_t> noDepth = patched16(withCompression(24, 0), 28, 0);  // bits a pixel
    EXPECT_FALSE(decodeBmp(noDepth.data(), noDepth.size(), &reason));
    EXPECT_EQ(reason, "unsupported BMP depth");
    std::vector<std::uint8_t> pastPalette = indexedPastPalette(8, 2, 5);
    EXPECT_FALSE(decodeBmp(pastPalette.data(), pastPalette.size(), &reason));
    EXPECT_EQ(reason, "BMP pixel outside its palette");
}

class EveryDepth : public testing::TestWithParam<std::tuple<int, bool>> {};

// Padding counts as part of the file: at 24 bits a row is 15 bytes and one pad byte, so a cut of
// one byte loses no colour and must still be refused.
TEST_P(EveryDepth, EveryTruncationGivesNoImage) {
    auto [bits, fileHeader] = GetParam();
    std::vector<std::uint8_t> bytes =
        encodeBmp(5, 3, makeImage(5, 3, coloursFor(bits)), BmpLayout{bits, fileHeader});
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(decodeBmp(bytes.data(), length)) << "cut to " << length << " bytes";
    // Shows that the whole file decodes, so the refusals above come from the cut alone.
    EXPECT_TRUE(decodeBmp(bytes.data(), bytes.size()));
}

// Changes one byte at a time, to four values each. Damage to a pixel or palette byte may still
// decode, only in other colours, so the test accepts either no image or one whose sizes agree with
// each other, and does not compare colours.
TEST_P(EveryDepth, DamagedBytesGiveAWholeImageOrNone) {
    auto [bits, fileHeader] = GetParam();
    std::vector<std::uint8_t> valid =
        encodeBmp(5, 3, makeImage(5, 3, coloursFor(bits)), BmpLayout{bits, fileHeader});
    for (std::size_t at = 0; at < valid.size(); ++at)
        for (std::uint8_t value : {std::uint8_t(valid[at] ^ 0xFF), std::uint8_t(valid[at] ^ 0x80),
                                   std::uint8_t(0), std::uint8_t(0xFF)}) {
            // A fresh copy each time keeps the damage to a single byte.
            std::vector<std::uint8_t> bytes = valid;
            bytes[at] = value;
            std::unique_ptr<TextureImage> image = decode(bytes);
            if (!image) continue;
            // These two stop the test at once, because a negative size would turn into a huge
            // number in the std::size_t product below.
            ASSERT_GT(image->width, 0);
            ASSERT_GT(image->height, 0);
            EXPECT_EQ(image->rowBytes, 3 * image->width);
            EXPECT_EQ(image->pixels.size(), std::size_t(image->rowBytes) * image->height)
                << "byte " << at << " set to " << int(value);
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, EveryDepth,
                         testing::Combine(testing::Values(1, 4, 8, 24, 32), testing::Bool()),
                         [](const testing::TestParamInfo<EveryDepth::ParamType>& info) {
                             return std::to_string(std::get<0>(info.param)) + "bit" +
                                    (std::get<1>(info.param) ? "File" : "Bare");
                         });

TEST(ReadBmpImage, ReadsAFile) {
    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    std::vector<std::uint8_t> rgb = makeImage(3, 2, 0);
    // The relative path lands in the temporary working directory, which must therefore exist
    // before the file is written.
    writeFileBytes("data/a.bmp", encodeBmp24(3, 2, rgb));

    std::unique_ptr<TextureImage> image = readBmpImage("data/a.bmp");

    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, rgb);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST(ReadBmpImage, MissingOrUnreadableFilesGiveNoImageAndShowNothing) {
    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    // Twelve bytes of text that neither start with BM nor are long enough for a 40-byte info
    // header.
    writeFileText("data/text.bmp", "not an image");

    // A null path is a permitted argument and counts as a missing file.
    EXPECT_FALSE(readBmpImage(nullptr));
    EXPECT_FALSE(readBmpImage("data/missing.bmp"));
    EXPECT_FALSE(readBmpImage("data/text.bmp"));
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
