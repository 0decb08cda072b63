// The images of data/, read by the program's own readers: their sizes and formats, the rose
// window's black surround and coloured glass, the light sprite's glow, and the glyph sheet's
// layout, drawn through the program's bitmap font.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/texture_loader.h"
#include "tests/tools/data_fixture.h"
#include "tools/writers/file_bytes.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixelOf(const TextureImage& image, int x, int yFromTop) {
    const std::uint8_t* p = &image.pixels[((image.height - 1 - yFromTop) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

int brightest(Rgb c) {
    return std::max({c.r, c.g, c.b});
}

std::unique_ptr<TextureImage> readImage(const std::string& path) {
    bool jpeg = path.ends_with(".jpg");
    return jpeg ? readJpegImage(path.c_str()) : readBmpImage(path.c_str());
}

struct ImageCase {
    const char* path;
    int size;  // every image is square
};

const ImageCase images[] = {
    {"data/stained.bmp", 256},   {"data/svetlo.jpg", 128},  {"data/font.bmp", 256},
    {"data/mosaic.bmp", 128},    {"data/enamel.jpg", 128},  {"data/marble.jpg", 256},
    {"data/wood.bmp", 128},      {"data/gilding.jpg", 256}, {"data/lapis.bmp", 256},
    {"data/wall.jpg", 256},      {"data/floor.bmp", 128},   {"data/ceiling.jpg", 128},
    {"data/porcelain.jpg", 256},
};

// The slides ] and [ cast besides stained.bmp.
const char* const folderSlides[] = {"data/slides/grid.bmp", "data/slides/numbered_squares.bmp",
                                    "data/slides/rose_window.bmp"};

TEST(ShippedImages, EachImageReadsBackAtItsSize) {
    for (const ImageCase& c : images) {
        std::unique_ptr<TextureImage> image = readImage(c.path);
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->width, c.size) << c.path;
        EXPECT_EQ(image->height, c.size) << c.path;
        EXPECT_EQ(image->rowBytes, 3 * c.size) << c.path;
        EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(3 * c.size * c.size)) << c.path;
    }
}

// The frame types of a JPEG file up to its first scan: baseline files have only 0xC0.
std::vector<int> jpegFrameMarkers(const std::vector<std::uint8_t>& bytes) {
    std::vector<int> frames;
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        int marker = bytes[at + 1];
        if (marker == 0xDA) break;  // start of scan
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            frames.push_back(marker);
        at += 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
    }
    return frames;
}

TEST(ShippedImages, BitmapsHold24BitPixelsAndPhotographsAreBaselineJpeg) {
    for (const ImageCase& c : images) {
        std::vector<std::uint8_t> bytes = readFileBytes(c.path);
        ASSERT_GT(bytes.size(), 54u) << c.path;
        if (std::string(c.path).ends_with(".bmp")) {
            EXPECT_EQ(bytes[0], 'B') << c.path;
            EXPECT_EQ(bytes[1], 'M') << c.path;
            EXPECT_EQ(bytes[28], 24) << c.path;  // bits per pixel
            EXPECT_EQ(bytes[30], 0) << c.path;   // no compression
        } else {
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1], 0xD8);
            EXPECT_EQ(jpegFrameMarkers(bytes), std::vector<int>{0xC0}) << c.path;
        }
    }
}

// A colour's hue in degrees, or -1 for greys.
float hueOf(Rgb c) {
    int high = brightest(c);
    int low = std::min({c.r, c.g, c.b});
    if (high - low < 40) return -1.0f;
    float d = static_cast<float>(high - low);
    float h;
    if (high == c.r)
        h = 60.0f * std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (high == c.g)
        h = 60.0f * ((c.b - c.r) / d + 2.0f);
    else
        h = 60.0f * ((c.r - c.g) / d + 4.0f);
    return h;
}

TEST(RoseWindow, SurroundIsBlackSoThatTheClampedEdgeOfTheProjectionStaysDark) {
    std::unique_ptr<TextureImage> image = readBmpImage("data/stained.bmp");
    ASSERT_NE(image, nullptr);
    const float half = image->width / 2.0f;
    int lit = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            if (r > 0.85f && brightest(pixelOf(*image, x, y)) > 4) ++lit;
        }
    EXPECT_EQ(lit, 0);
}

TEST(RoseWindow, WindowIsFilledWithSaturatedGlassOfTheFiveColours) {
    std::unique_ptr<TextureImage> image = readBmpImage("data/stained.bmp");
    ASSERT_NE(image, nullptr);
    struct Glass {
        const char* name;
        float fromHue, toHue;  // a range that wraps past 360 when from > to
        int pixels = 0;
    };
    Glass glass[] = {{"red", 345, 12},
                     {"gold", 30, 60},
                     {"green", 100, 170},
                     {"blue", 205, 245},
                     {"violet", 265, 300}};
    const float half = image->width / 2.0f;
    int window = 0;
    int saturated = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            if (std::hypot(x + 0.5f - half, y + 0.5f - half) > 0.75f * half) continue;
            ++window;
            Rgb c = pixelOf(*image, x, y);
            float hue = hueOf(c);
            if (hue < 0 || brightest(c) < 100) continue;
            ++saturated;
            for (Glass& g : glass) {
                bool inside = g.fromHue < g.toHue ? hue >= g.fromHue && hue < g.toHue
                                                  : hue >= g.fromHue || hue < g.toHue;
                if (inside) ++g.pixels;
            }
        }
    // The rest is lead.
    EXPECT_GT(saturated, window / 2);
    for (const Glass& g : glass) EXPECT_GT(g.pixels, window / 50) << g.name;
}

// The slides of data/slides/ are drawn inside a black margin of 6 % of the side (the rose
// window inside its circle), and fill what lies within it but for lead and dark lines.
TEST(Slides, EachSlideHasABlackMarginAndADrawingInsideIt) {
    for (const char* path : folderSlides) {
        std::unique_ptr<TextureImage> image = readBmpImage(path);
        ASSERT_NE(image, nullptr) << path;
        EXPECT_EQ(image->width, 256) << path;
        EXPECT_EQ(image->height, 256) << path;
        int n = image->width;
        int band = n * 5 / 100;
        int litInMargin = 0, litInside = 0, inside = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                bool margin = x < band || y < band || x >= n - band || y >= n - band;
                bool middle = std::abs(x - n / 2) < n / 4 && std::abs(y - n / 2) < n / 4;
                int light = brightest(pixelOf(*image, x, y));
                if (margin && light > 4) ++litInMargin;
                if (middle) {
                    ++inside;
                    if (light > 30) ++litInside;
                }
            }
        EXPECT_EQ(litInMargin, 0) << path;
        EXPECT_GT(litInside, inside * 3 / 4) << path;  // the rest is lead or lines
    }
}

TEST(LightSprite, GlowIsWhiteInTheMiddleAndFadesToBlackAtTheRim) {
    std::unique_ptr<TextureImage> image = readJpegImage("data/svetlo.jpg");
    ASSERT_NE(image, nullptr);
    int n = image->width;
    Rgb middle = pixelOf(*image, n / 2, n / 2);
    EXPECT_GE(std::min({middle.r, middle.g, middle.b}), 245);
    for (Rgb corner :
         {pixelOf(*image, 0, 0), pixelOf(*image, n - 1, 0), pixelOf(*image, 0, n - 1),
          pixelOf(*image, n - 1, n - 1), pixelOf(*image, n / 2, 0), pixelOf(*image, 0, n / 2)})
        EXPECT_LE(brightest(corner), 3);
    // Softly: darker at every step out along a radius, give or take the JPEG's noise.
    int previous = 255;
    for (int x = n / 2; x < n; x += 4) {
        int v = brightest(pixelOf(*image, x, n / 2));
        EXPECT_LE(v, previous + 3) << x;
        previous = v;
    }
}

// The glyph sheet: 16 x 16 cells of 16 pixels, glyph g in column g mod 16 and row g div 16
// from the top; in set s the character c is glyph c - 32 + 128 s.
class GlyphSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        sheet = readBmpImage("data/font.bmp");
        ASSERT_NE(sheet, nullptr);
    }
    static int glyphOf(int character, int set) { return character - 32 + 128 * set; }
    std::vector<int> cellOf(int glyph) const {
        std::vector<int> grey;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                grey.push_back(pixelOf(*sheet, (glyph % 16) * 16 + x, (glyph / 16) * 16 + y).g);
        return grey;
    }
    static int ink(const std::vector<int>& cell) {
        int sum = 0;
        for (int v : cell) sum += v;
        return sum;
    }
    std::unique_ptr<TextureImage> sheet;
};

TEST_F(GlyphSheet, EveryPrintableCharacterHasItsOwnGlyphWhiteOnBlackInBothSets) {
    for (int set = 0; set < 2; ++set) {
        std::vector<std::vector<int>> seen;
        for (int c = 33; c <= 126; ++c) {
            std::vector<int> cell = cellOf(glyphOf(c, set));
            EXPECT_GT(ink(cell), 255 * 4) << "character " << c << " set " << set;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), cell), 0) << "character " << c;
            seen.push_back(cell);
        }
        for (int glyph : {glyphOf(' ', set), glyphOf(127, set)}) EXPECT_EQ(ink(cellOf(glyph)), 0);
    }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            Rgb c = pixelOf(*sheet, x, y);
            ASSERT_TRUE(c.r == c.g && c.g == c.b) << x << "," << y;
        }
}

TEST_F(GlyphSheet, InkKeepsOffTheCellEdgesSoThatFilteringNeverReachesANeighbour) {
    for (int glyph = 0; glyph < 256; ++glyph) {
        std::vector<int> cell = cellOf(glyph);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(cell[k], 0) << glyph;            // top row
            EXPECT_EQ(cell[15 * 16 + k], 0) << glyph;  // bottom row
            EXPECT_EQ(cell[k * 16], 0) << glyph;       // left column
            EXPECT_EQ(cell[k * 16 + 15], 0) << glyph;  // right column
        }
    }
}

TEST_F(GlyphSheet, SetZeroIsTheBoldFace) {
    int bold = 0, regular = 0;
    for (int c = 33; c <= 126; ++c) {
        bold += ink(cellOf(glyphOf(c, 0)));
        regular += ink(cellOf(glyphOf(c, 1)));
    }
    EXPECT_GT(bold, regular * 12 / 10);
}

TEST_F(GlyphSheet, TheFontDrawsEachCharacterAsItsCellOfTheSheet) {
    // At 800 x 600 one text unit is one pixel, so a printed glyph is its cell, pixel for pixel.
    TestPlatform platform;
    platform.makeOffscreenContext(800, 600);
    glViewport(0, 0, 800, 600);
    int failed = -1;
    BitmapFont font("data/font.bmp", failed);
    ASSERT_EQ(failed, 0);
    for (int set = 0; set < 2; ++set) {
        for (const char* text : {"A", "g", "7"}) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_TEXTURE_2D);
            glColor3f(1, 1, 1);
            font.beginText();
            font.print(2, 3, text, set);
            font.endText();
            glFinish();
            std::vector<int> cell = cellOf(glyphOf(text[0], set));
            // Column 2, row 3: from x = 22, between y = 536 and 552 counted from the bottom.
            int worst = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    worst = std::max(
                        worst, std::abs(platform.pixel(22 + x, 551 - y)[1] - cell[y * 16 + x]));
            EXPECT_LE(worst, 2) << text << " set " << set;
        }
    }
}

}  // namespace
