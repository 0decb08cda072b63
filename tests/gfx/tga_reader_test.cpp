// The TGA reader: uncompressed and run-length coded files of 24 and 32 bits, grey and
// colour-mapped, stored either way up, come out as RGB rows bottom row first, alpha laid over
// black only where the header gives alpha bits; files that are no TGA, too large or cut short
// give no image and a reason.
#include "gfx/tga_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gfx/tga_fixtures.h"

namespace {

std::unique_ptr<TextureImage> decode(const std::vector<std::uint8_t>& bytes,
                                     std::string* reason = nullptr) {
    return decodeTga(bytes.data(), bytes.size(), reason);
}

// 4 x 2, top row first: red, half-transparent green, transparent blue, white; then three greys
// (a run) and a yellow of alpha 64.
const std::vector<Rgba> picture = {{255, 0, 0, 255},     {0, 255, 0, 128},     {0, 0, 255, 0},
                                   {255, 255, 255, 255}, {100, 100, 100, 255}, {100, 100, 100, 255},
                                   {100, 100, 100, 255}, {255, 255, 0, 64}};

enum class Shown { colours, overBlack, grey };

// The picture as the reader gives it: RGB, bottom row first.
std::vector<std::uint8_t> expected(Shown shown) {
    std::vector<std::uint8_t> rgb;
    for (int y : {1, 0})
        for (int x = 0; x < 4; ++x) {
            const Rgba& p = picture[y * 4 + x];
            for (int i = 0; i < 3; ++i) {
                unsigned value = shown == Shown::grey ? p[0] : p[i];
                if (shown == Shown::overBlack) value = (value * p[3] + 127) / 255;
                rgb.push_back(static_cast<std::uint8_t>(value));
            }
        }
    return rgb;
}

struct FormCase {
    const char* name;
    TgaForm form;
    Shown shown;
};

TgaForm form(bool runLength, int bits, int alphaBits = 0) {
    TgaForm result;
    result.runLength = runLength;
    result.bits = bits;
    result.alphaBits = alphaBits;
    return result;
}

TgaForm with(TgaForm result, bool topDown, bool rightToLeft) {
    result.topDown = topDown;
    result.rightToLeft = rightToLeft;
    return result;
}

TgaForm grey(bool runLength) {
    TgaForm result = form(runLength, 8);
    result.grey = true;
    return result;
}

TgaForm colourMapped(bool runLength) {
    TgaForm result = form(runLength, 8);
    result.colourMapped = true;
    return result;
}

TEST(TgaReader, EveryFormComesOutAsRgbRowsBottomRowFirst) {
    const FormCase cases[] = {
        {"uncompressed 24-bit", form(false, 24), Shown::colours},
        {"run-length 24-bit", form(true, 24), Shown::colours},
        {"uncompressed 32-bit with 8 alpha bits", form(false, 32, 8), Shown::overBlack},
        {"run-length 32-bit with 8 alpha bits", form(true, 32, 8), Shown::overBlack},
        // Writers that give no alpha bits leave the fourth byte meaningless, often 0.
        {"32-bit without alpha bits", form(false, 32), Shown::colours},
        {"run-length 32-bit without alpha bits", form(true, 32), Shown::colours},
        {"top row stored first", with(form(false, 24), true, false), Shown::colours},
        {"run-length, top row first", with(form(true, 32, 8), true, false), Shown::overBlack},
        {"stored right to left", with(form(false, 24), false, true), Shown::colours},
        {"grey", grey(false), Shown::grey},
        {"run-length grey", grey(true), Shown::grey},
        {"colour-mapped", colourMapped(false), Shown::colours},
        {"run-length colour-mapped", colourMapped(true), Shown::colours},
    };
    for (const FormCase& c : cases) {
        std::string reason;
        std::unique_ptr<TextureImage> image = decode(encodeTga(4, 2, c.form, picture), &reason);
        ASSERT_TRUE(image) << c.name << ": " << reason;
        EXPECT_EQ(image->width, 4) << c.name;
        EXPECT_EQ(image->height, 2) << c.name;
        EXPECT_EQ(image->rowBytes, 12) << c.name;
        EXPECT_EQ(image->pixels, expected(c.shown)) << c.name;
    }
}

std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> bytes, std::size_t at,
                                   std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

// A header alone, of the given size: what a damaged file could claim.
std::vector<std::uint8_t> headerOf(int width, int height) {
    std::vector<std::uint8_t> bytes = encodeTga(1, 1, form(false, 24), {{1, 2, 3, 255}});
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    return bytes;
}

TEST(TgaReader, FilesThatAreNoTgaTooLargeOrCutShortGiveNoImageAndSayWhy) {
    std::vector<std::uint8_t> plain = encodeTga(4, 2, form(false, 24), picture);
    std::vector<std::uint8_t> runs = encodeTga(4, 2, form(true, 24), picture);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"empty", {}, "not a TGA file"},
        {"shorter than the header", cut(plain, plain.size() - 17), "not a TGA file"},
        {"colour-map type 2", withByte(plain, 1, 2), "not a TGA file"},
        {"image type 0 (no image)", withByte(plain, 2, 0), "not a TGA file"},
        {"a PNG signature",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
          'I',  'H', 'D', 'R', 0,    0,    0,    1,    0, 0, 0, 1},
         "not a TGA file"},
        {"width 0", headerOf(0, 2), "not a TGA file"},
        {"12 bits a pixel", withByte(plain, 16, 12), "not a TGA file"},
        {"a side over the limit", headerOf(40000, 2), "image too large"},
        {"more pixels than the limit", headerOf(16384, 8192), "image too large"},
        {"uncompressed, the last byte cut", cut(plain, 1), "truncated TGA file"},
        {"run-length, the last packet cut", cut(runs, 4), "truncated TGA file"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(decode(c.bytes, &reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
}

}  // namespace
