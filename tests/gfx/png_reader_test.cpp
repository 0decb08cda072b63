// The PNG reader: every colour type and depth comes out as 8-bit RGB rows bottom row first,
// transparency laid over black; interlaced files read as plain ones; damaged files give no
// image and a reason, never an exit.
#include "gfx/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "tests/gfx/image_fixtures.h"
#include "tests/gfx/png_fixtures.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"

namespace {

// Samples are encoded to PNG bytes in memory, decoded again and compared byte for byte with the
// expected rows. The damage tests all start from one small valid file and cut it, alter a byte or
// rewrite its header, so the decoder sees input that is right up to the chosen spot. Only the last
// test goes through a file on disk and needs the platform and a working directory; the others call
// the decoder directly.
std::unique_ptr<TextureImage> decode(const std::vector<std::uint8_t>& bytes,
                                     std::string* reason = nullptr) {
    return decodePng(bytes.data(), bytes.size(), reason);
}

// A 3 x 2 image given top row first; expected holds its RGB bottom row first.
struct FormCase {
    const char* name;
    PngForm form;
    // One value per channel: 6 for grey or palette, 12 for grey with alpha, 18 for RGB and 24 for
    // RGBA.
    std::vector<unsigned> samples;
    std::vector<std::uint8_t> expected;
};

PngForm form(int colourType, int bitDepth) {
    PngForm result;
    result.colourType = colourType;
    result.bitDepth = bitDepth;
    return result;
}

// Four palette entries need a depth of at least 2 bits. The alpha list may be shorter than the
// palette, and PNG treats the entries beyond its end as opaque.
PngForm paletteForm(int bitDepth, std::vector<std::uint8_t> alpha = {}) {
    PngForm result = form(PNG_COLOR_TYPE_PALETTE, bitDepth);
    result.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {90, 90, 90}};
    result.paletteAlpha = std::move(alpha);
    return result;
}

// Low depths are stretched to the full range: a 1-bit 1 becomes 255, and a 4-bit 2 becomes 2 * 17
// = 34. The 16-bit samples that show in the result repeat one byte, such as 0x8080, so that they
// come down to exactly 128 whether the reader rounds or drops the low byte.
std::vector<FormCase> formCases() {
    // Over black a channel becomes value * alpha / 255: 200 at alpha 128 gives 100, and 200, 100,
    // 50 at alpha 51 gives 40, 20, 10. In the transparent palette case, index 1 has alpha 0 and
    // turns black, while index 3 has no alpha entry and stays 90.
    return {
        {"Grey8",
         form(PNG_COLOR_TYPE_GRAY, 8),
         {0, 128, 255, 10, 20, 30},
         {10, 10, 10, 20, 20, 20, 30, 30, 30, 0, 0, 0, 128, 128, 128, 255, 255, 255}},
        {"Grey16",
         form(PNG_COLOR_TYPE_GRAY, 16),
         {0, 0x8080, 0xFFFF, 0x0A0A, 0x1414, 0x1E1E},
         {10, 10, 10, 20, 20, 20, 30, 30, 30, 0, 0, 0, 128, 128, 128, 255, 255, 255}},
        {"Grey1",
         form(PNG_COLOR_TYPE_GRAY, 1),
         {0, 1, 0, 1, 1, 0},
         {255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0}},
        {"Grey4",
         form(PNG_COLOR_TYPE_GRAY, 4),
         {0, 15, 1, 2, 3, 4},
         {34, 34, 34, 51, 51, 51, 68, 68, 68, 0, 0, 0, 255, 255, 255, 17, 17, 17}},
        {"GreyAlpha8",
         form(PNG_COLOR_TYPE_GRAY_ALPHA, 8),
         {200, 255, 200, 128, 200, 0, 255, 255, 255, 51, 0, 255},
         {255, 255, 255, 51, 51, 51, 0, 0, 0, 200, 200, 200, 100, 100, 100, 0, 0, 0}},
        {"GreyAlpha16",
         form(PNG_COLOR_TYPE_GRAY_ALPHA, 16),
         {0xC8C8, 0xFFFF, 0xC8C8, 0x8080, 0xC8C8, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0x3333, 0, 0xFFFF},
         {255, 255, 255, 51, 51, 51, 0, 0, 0, 200, 200, 200, 100, 100, 100, 0, 0, 0}},
        {"Palette8",
         paletteForm(8),
         {0, 1, 2, 3, 0, 1},
         {90, 90, 90, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"Palette2",
         paletteForm(2),
         {3, 2, 1, 0, 0, 0},
         {255, 0, 0, 255, 0, 0, 255, 0, 0, 90, 90, 90, 0, 0, 255, 0, 255, 0}},
        {"Palette4WithTransparency",
         paletteForm(4, {255, 0, 128}),
         {0, 1, 2, 3, 2, 1},
         {90, 90, 90, 0, 0, 128, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128}},
        {"Rgb8",
         form(PNG_COLOR_TYPE_RGB, 8),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Rgb16",
         form(PNG_COLOR_TYPE_RGB, 16),
         {0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, 0x0707, 0x0808, 0x0909, 0x0A0A, 0x0B0B,
          0x0C0C, 0x0D0D, 0x0E0E, 0x0F0F, 0x1010, 0x1111, 0x1212},
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Rgba8",
         form(PNG_COLOR_TYPE_RGB_ALPHA, 8),
         {255, 0,  0,  255, 0,   255, 0,  128, 0, 0, 255, 0,  //
          10,  20, 30, 255, 200, 100, 50, 51,  9, 9, 9,   0},
         {10, 20, 30, 40, 20, 10, 0, 0, 0, 255, 0, 0, 0, 128, 0, 0, 0, 0}},
        {"Rgba16",
         form(PNG_COLOR_TYPE_RGB_ALPHA, 16),
         {0xFFFF, 0,      0,      0xFFFF, 0,      0xFFFF, 0,      0x8080, 0, 0, 0xFFFF, 0,  //
          0x0A0A, 0x1414, 0x1E1E, 0xFFFF, 0xC8C8, 0x6464, 0x3232, 0x3333, 9, 9, 9,      0},
         {10, 20, 30, 40, 20, 10, 0, 0, 0, 255, 0, 0, 0, 128, 0, 0, 0, 0}},
    };
}

class EveryForm : public testing::TestWithParam<FormCase> {};

TEST_P(EveryForm, ComesOutAsRgbBottomRowFirstOverBlack) {
    std::vector<std::uint8_t> bytes = encodePng(3, 2, GetParam().form, GetParam().samples);
    // encodePng returns nothing when libpng fails, so this stops a broken fixture from being
    // blamed on the reader.
    ASSERT_FALSE(bytes.empty());

    std::unique_ptr<TextureImage> image = decode(bytes);

    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Three pixels of three bytes: rows are packed, not padded to a multiple of four.
    EXPECT_EQ(image->rowBytes, 9);
    EXPECT_EQ(image->pixels, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ColourTypesAndDepths, EveryForm, testing::ValuesIn(formCases()),
                         [](const testing::TestParamInfo<FormCase>& info) {
                             // GoogleTest builds the test name from this, so the case names must
                             // be unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

// Adam7 spreads the pixels of a 9 x 7 image over seven passes, some of them empty at this
// size; the rows must come back exactly as a plain file gives them.
TEST(PngReader, InterlacedFileReadsAsThePlainOne) {
    // makeImage gives the bottom row first and encodePng wants the top row first, hence the flip;
    // the decoded image is then compared with makeImage unflipped. Neighbouring pixels differ, so
    // one put in the wrong place shows.
    std::vector<std::uint8_t> rgb = flipRows(makeImage(9, 7, 0), 9, 7, 3);
    std::vector<unsigned> samples(rgb.begin(), rgb.end());
    PngForm interlaced = form(PNG_COLOR_TYPE_RGB, 8);
    interlaced.interlaced = true;

    std::unique_ptr<TextureImage> image = decode(encodePng(9, 7, interlaced, samples));

    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, makeImage(9, 7, 0));
}

std::vector<std::uint8_t> validPng() {
    std::vector<std::uint8_t> rgb = flipRows(makeImage(6, 5, 0), 6, 5, 3);
    return encodePng(6, 5, form(PNG_COLOR_TYPE_RGB, 8),
                     std::vector<unsigned>(rgb.begin(), rgb.end()));
}

TEST(PngReader, EveryTruncationGivesNoImageAndAReason) {
    std::vector<std::uint8_t> bytes = validPng();
    // The IEND chunk (the last 12 bytes) is not needed for the pixels.
    for (std::size_t length = 0; length + 12 < bytes.size(); ++length) {
        std::string reason;
        // Passes a shorter length over the same buffer. The longest cut drops IEND and one byte
        // before it, so the chunk ahead of IEND is never complete.
        EXPECT_FALSE(decodePng(bytes.data(), length, &reason)) << "cut to " << length;
        EXPECT_FALSE(reason.empty()) << "cut to " << length;
    }
    EXPECT_TRUE(decode(bytes));
}

// Damage may still leave a readable image, for instance when it falls in the final chunk, so both
// outcomes are accepted. What must hold is that the buffer matches the dimensions the image itself
// reports.
TEST(PngReader, DamagedBytesGiveAWholeImageOrNone) {
    std::vector<std::uint8_t> valid = validPng();
    for (std::size_t at = 0; at < valid.size(); ++at) {
        std::vector<std::uint8_t> bytes = valid;
        // XOR with a non-zero value changes the byte whatever it held.
        bytes[at] ^= 0x5A;
        std::unique_ptr<TextureImage> image = decode(bytes);
        if (!image) continue;
        EXPECT_EQ(image->rowBytes, 3 * image->width) << "byte " << at;
        EXPECT_EQ(image->pixels.size(), std::size_t(image->rowBytes) * image->height);
    }
}

struct RefusedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string reason;
};

// IHDR's width and height start at byte 16; its checksum follows at byte 29.
std::vector<std::uint8_t> withSize(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = validPng();
    // PNG stores numbers high byte first: 32769 is 0x8001 and is written as 00 00 80 01.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The checksum covers the 4 type bytes and 13 data bytes of IHDR, bytes 12 to 28, but not the
    // length before them. Without a fresh one the file would be refused for its checksum and the
    // size check never reached.
    std::uint32_t crc = crc32(0, &bytes[12], 17);
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return bytes;
}

// Leaves the checksums as they were, unlike withSize, so a change inside a chunk no longer matches
// its checksum.
std::vector<std::uint8_t> withByte(std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = validPng();
    bytes[at] = value;
    return bytes;
}

TEST(PngReader, RefusedFilesSayWhy) {
    // 30000 x 30000 has sides below the refused 32769, so it is the total of 900 million pixels
    // that must be caught. Byte 29 is the first byte of IHDR's checksum; the last case relies on
    // it not being 0 already.
    std::vector<RefusedCase> cases = {
        {"Empty", {}, "not a PNG file"},
        {"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '!'}, "not a PNG file"},
        {"WiderThanTheBound", withSize(32769, 1), "image too large"},
        {"TallerThanTheBound", withSize(1, 65535), "image too large"},
        {"MoreThanTheBoundInAll", withSize(30000, 30000), "image too large"},
        {"HeaderChecksumWrong", withByte(29, 0), "IHDR: CRC error"},
    };
    for (const RefusedCase& refused : cases) {
        std::string reason;
        EXPECT_FALSE(decode(refused.bytes, &reason)) << refused.name;
        EXPECT_EQ(reason, refused.reason) << refused.name;
    }
}

TEST(ReadPngImage, ReadsAFileAndSaysWhyAMissingOneGivesNone) {
    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    writeFileBytes("data/a.png", validPng());
    std::string reason;

    EXPECT_TRUE(readPngImage("data/a.png"));
    EXPECT_FALSE(readPngImage("data/missing.png", &reason));
    EXPECT_EQ(reason, "no such file");
    // The missing file is reported through the reason alone, with no message box.
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
