// Decoding a large image reports load progress as its rows come out, about every million
// pixels, in every format, so that Esc, the close box and signals are answered during it.
#include <gtest/gtest.h>

#include <string>

#include "core/load_progress.h"
#include "gfx/bmp_reader.h"
#include "gfx/jpeg_reader.h"
#include "gfx/png_reader.h"
#include "gfx/tga_reader.h"
#include "tests/gfx/image_fixtures.h"
#include "tests/gfx/png_fixtures.h"
#include "tests/gfx/tga_fixtures.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/jpeg_writer.h"

namespace {

// 64 x 32768: two million pixels, so at least two reports.
constexpr int width = 64;
// At 64 pixels a row, a million pixels take 15,625 rows, so 32,768 rows pass that mark twice.
constexpr int height = 32768;

// It has namespace scope because the handler is a lambda without captures, which can reach only
// variables of static storage.
int progressReports = 0;

std::vector<std::uint8_t> pngOf(const std::vector<std::uint8_t>& bottomUp, bool interlaced) {
    std::vector<std::uint8_t> topDown = flipRows(bottomUp, width, height, 3);
    PngForm form;
    form.interlaced = interlaced;
    // PngForm defaults to 8-bit RGB, so each byte of the flipped rows becomes one unsigned sample,
    // three to a pixel.
    return encodePng(width, height, form, std::vector<unsigned>(topDown.begin(), topDown.end()));
}

std::vector<std::uint8_t> tgaOf(const std::vector<std::uint8_t>& bottomUp, bool runLength) {
    std::vector<std::uint8_t> topDown = flipRows(bottomUp, width, height, 3);
    std::vector<Rgba> pixels;
    // Three bytes make one pixel, with alpha set to opaque: bytes 3, 4 and 5 become pixel 1.
    for (std::size_t i = 0; i < topDown.size(); i += 3)
        pixels.push_back({topDown[i], topDown[i + 1], topDown[i + 2], 255});
    TgaForm form;
    form.runLength = runLength;
    return encodeTga(width, height, form, pixels);
}

TEST(LargeImageProgress, EveryDecoderReportsProgressAsItsRowsComeOut) {
    std::vector<std::uint8_t> pixels = makeImage(width, height, 4);
    const struct {
        const char* name;
        ImageDecoder decode;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"BMP", decodeBmp, encodeBmp24(width, height, pixels)},
        {"PNG", decodePng, pngOf(pixels, false)},
        {"interlaced PNG", decodePng, pngOf(pixels, true)},
        {"JPEG", decodeJpeg, encodeJpeg(width, height, 3, flipRows(pixels, width, height, 3), 90)},
        {"TGA", decodeTga, tgaOf(pixels, false)},
        {"run-length TGA", decodeTga, tgaOf(pixels, true)},
    };
    // Set after the table above has encoded its files, so only decoding is counted.
    setLoadProgressHandler([] { ++progressReports; });
    for (const auto& c : cases) {
        // Without this reset, the reports of one decoder would let a silent one after it pass.
        progressReports = 0;
        std::string reason;
        std::unique_ptr<TextureImage> image = c.decode(c.bytes.data(), c.bytes.size(), &reason);
        ASSERT_TRUE(image) << c.name << ": " << reason;
        EXPECT_EQ(image->height, height) << c.name;
        EXPECT_GE(progressReports, 2) << c.name;
    }
    // The handler would otherwise stay set after this test and go on counting during later loads
    // in the same process.
    setLoadProgressHandler(nullptr);
}

}  // namespace
