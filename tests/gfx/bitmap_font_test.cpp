// The bitmap font on a real Mesa context: a generated glyph sheet whose 256 cells each have a
// colour of their own, so that every pixel tells which glyph was drawn there.
#include "gfx/bitmap_font.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "gfx/texture_loader.h"
#include "tests/gfx/image_fixtures.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

constexpr int sheetSide = 256;  // 16 cells of 16 texels: one texel a text-screen unit
const Rgb background{0, 0, 0};

Rgb glyphColour(int glyph) {
    return {static_cast<std::uint8_t>(glyph), static_cast<std::uint8_t>(255 - glyph), 60};
}

// Glyph g fills column g mod 16, row g div 16 counted from the top; the BMP rows run bottom
// row first.
std::vector<std::uint8_t> glyphSheet() {
    std::vector<std::uint8_t> rgb;
    for (int y = sheetSide - 1; y >= 0; --y)
        for (int x = 0; x < sheetSide; ++x) {
            Rgb c = glyphColour(y / 16 * 16 + x / 16);
            rgb.insert(rgb.end(), c.begin(), c.end());
        }
    return rgb;
}

class BitmapFontTest : public testing::Test {
  protected:
    BitmapFontTest() {
        platform.makeOffscreenContext(800, 600);
        writeFileBytes("data/font.bmp", encodeBmp24(sheetSide, sheetSide, glyphSheet()));
        font = std::make_unique<BitmapFont>("data/font.bmp", failureFlag);
    }

    // Draws the way the HUD does: texturing on, white, on a black screen.
    template <typename Draw>
    void drawText(Draw draw) {
        glViewport(0, 0, platform.clientWidth, platform.clientHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        font->beginText();
        draw();
        font->endText();
        glFinish();
    }

    Rgb at(int x, int y) const { return platform.pixel(x, y); }

    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    int failureFlag = 1;
    std::unique_ptr<BitmapFont> font;
};

TEST_F(BitmapFontTest, LoadingTheSheetClearsTheFailureFlagAndMakesListsAndTexture) {
    EXPECT_EQ(failureFlag, 0);
    EXPECT_NE(font->listBase, 0u);
    EXPECT_TRUE(glIsList(font->listBase));
    EXPECT_TRUE(glIsList(font->listBase + 255));
    EXPECT_TRUE(glIsTexture(font->texture));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(BitmapFontTest, SheetIsPlainlyClampedAndLinearlyFiltered) {
    glBindTexture(GL_TEXTURE_2D, font->texture);
    GLint wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(wrapS, GL_CLAMP);
    EXPECT_EQ(wrapT, GL_CLAMP);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
}

TEST_F(BitmapFontTest, FirstGlyphOfTheTopLineCoversItsSquare) {
    drawText([&] { font->print(0, 0, "A", 0); });

    EXPECT_EQ(at(0, 584), glyphColour(33));
    EXPECT_EQ(at(8, 592), glyphColour(33));
    EXPECT_EQ(at(15, 599), glyphColour(33));
    EXPECT_EQ(at(16, 592), background);
    EXPECT_EQ(at(8, 583), background);
}

TEST_F(BitmapFontTest, ColumnAndRowPlaceTheSecondSet) {
    drawText([&] { font->print(2, 5, "A", 1); });

    EXPECT_EQ(at(22, 504), glyphColour(161));
    EXPECT_EQ(at(37, 519), glyphColour(161));
    EXPECT_EQ(at(21, 512), background);
    EXPECT_EQ(at(38, 512), background);
    EXPECT_EQ(at(30, 503), background);
    EXPECT_EQ(at(30, 520), background);
}

TEST_F(BitmapFontTest, SetsAboveOneDrawAsSetOneAndBelowZeroAsSetZero) {
    drawText([&] {
        font->print(0, 0, "A", 2);
        font->print(0, 2, "A", 1000);
        font->print(0, 4, "A", -3);
    });

    EXPECT_EQ(at(8, 592), glyphColour(161));
    EXPECT_EQ(at(8, 560), glyphColour(161));
    EXPECT_EQ(at(8, 528), glyphColour(33));
}

TEST_F(BitmapFontTest, PenAdvancesElevenUnitsAGlyph) {
    drawText([&] { font->print(0, 0, "AAAB", 0); });

    EXPECT_EQ(at(45, 592), glyphColour(34));  // B spans 33 to 49
    EXPECT_EQ(at(30, 592), glyphColour(33));  // the third A spans 22 to 38
    EXPECT_EQ(at(49, 592), background);
}

TEST_F(BitmapFontTest, ScaledPrintAdvancesByTheScaledStep) {
    drawText([&] { font->printScaled(0, 0, "AAAB", 0, 0.9f, 1.0f); });

    EXPECT_EQ(at(37, 592), glyphColour(34));  // B spans 29.7 to 44.1
    EXPECT_EQ(at(45, 592), background);
    EXPECT_EQ(at(37, 599), glyphColour(34));  // full height: y is not scaled
}

TEST_F(BitmapFontTest, BytesOutsidePrintableRangeDrawAsASpace) {
    drawText([&] {
        font->print(0, 0,
                    "\xC8"
                    "A",
                    0);
        font->print(0, 2,
                    "\x01"
                    "A",
                    0);
        font->print(0, 4,
                    "\xFF"
                    "A",
                    1);
    });

    EXPECT_EQ(at(5, 592), glyphColour(0));  // glyph 0: the space of set 0
    EXPECT_EQ(at(20, 592), glyphColour(33));
    EXPECT_EQ(at(5, 560), glyphColour(0));
    EXPECT_EQ(at(20, 560), glyphColour(33));
    EXPECT_EQ(at(5, 528), glyphColour(128));  // the space of set 1
    EXPECT_EQ(at(20, 528), glyphColour(161));
}

// On a grey background the blend shows: glyph colour x alpha + background x (1 - glyph
// colour), channel by channel. Glyph 33 is (33, 222, 60), the background 100 in each channel.
TEST_F(BitmapFontTest, GlyphAddsToTheBackgroundItDoesNotCover) {
    glViewport(0, 0, platform.clientWidth, platform.clientHeight);
    glClearColor(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    font->beginText();
    font->print(0, 0, "A", 0);
    font->endText();
    glFinish();

    Rgb blended = at(8, 592);
    EXPECT_NEAR(blended[0], 33 + 100 * (255 - 33) / 255.0, 2);
    EXPECT_NEAR(blended[1], 222 + 100 * (255 - 222) / 255.0, 2);
    EXPECT_NEAR(blended[2], 60 + 100 * (255 - 60) / 255.0, 2);
}

// Over white the outline shows: the glyph's square of glyph 33, (33, 222, 60), drawn one unit
// off in every direction darkens the background by what the ink leaves, (1 - ink) a time, so
// its green channel is nearly gone one unit outside the square and untouched two units out;
// inside, the glyph keeps at least its own colour in the current colour (222 x 0.9). The
// colour and the text blend stay as they were for what is printed next.
TEST_F(BitmapFontTest, OutlinedPrintDarkensOneUnitAroundTheGlyphAndNoFurther) {
    glViewport(0, 0, platform.clientWidth, platform.clientHeight);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(0.9f, 0.9f, 1.0f, 1.0f);
    font->beginText();
    font->printOutlined(2, 5, "A", 0);  // the square x 22 to 38, y 504 to 520
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    font->endText();
    glFinish();

    EXPECT_LT(at(21, 510)[1], 10);                 // one unit left of the square
    EXPECT_LT(at(30, 520)[1], 10);                 // one unit above it
    EXPECT_EQ(at(19, 510), (Rgb{255, 255, 255}));  // two units out
    EXPECT_EQ(at(30, 522), (Rgb{255, 255, 255}));
    EXPECT_GE(at(30, 510)[1], 199);  // inside
    EXPECT_FLOAT_EQ(colour[0], 0.9f);
    EXPECT_FLOAT_EQ(colour[2], 1.0f);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_COLOR);
}

TEST_F(BitmapFontTest, EndTextRestoresMatricesTurnsDepthTestOnAndBlendingOff) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(2, 2, 2);

    font->beginText();
    font->print(1, 1, "text", 0);
    font->endText();

    GLfloat projection[16], modelview[16];
    GLint mode = 0;
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FLOAT_EQ(projection[14], 3.0f);
    EXPECT_FLOAT_EQ(modelview[0], 2.0f);
}

TEST_F(BitmapFontTest, LargerWindowShowsTheTextAtTheSameRelativePlace) {
    platform.resizeClient(1024, 768);
    drawText([&] { font->print(0, 0, "A", 0); });

    // 16 units of 800 x 600 are 20.48 pixels of 1024 x 768.
    EXPECT_EQ(at(10, 757), glyphColour(33));
    EXPECT_EQ(at(22, 757), background);
    EXPECT_EQ(at(10, 745), background);
}

// The font's own glyph lists called the classic way, one list per byte after a translation to
// the start (and a scale): what print drew before it sent a string at a time.
void printThroughLists(const BitmapFont& font, int column, int row, const std::string& text,
                       int set, float scaleX = 1.0f) {
    glLoadIdentity();
    glTranslatef(11.0f * static_cast<float>(column), 584.0f - 16.0f * static_cast<float>(row),
                 0.0f);
    if (scaleX != 1.0f) glScalef(scaleX, 1.0f, 1.0f);
    glListBase(font.listBase - 32 + 128 * set);
    std::string bytes;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        bytes += b >= 32 && b <= 127 ? c : ' ';
    }
    glCallLists(static_cast<GLsizei>(bytes.size()), GL_BYTE, bytes.data());
}

std::vector<std::uint8_t> framePixels(int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// A sheet whose texels change from one to the next in every channel, so that the slightest
// shift in where a corner lands or how its texture coordinates spread over the square shows.
std::vector<std::uint8_t> gradientSheet() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < sheetSide; ++y)
        for (int x = 0; x < sheetSide; ++x)
            for (int channel : {7 * x + 3 * y, 5 * x + 11 * y, 13 * x + 2 * y})
                rgb.push_back(static_cast<std::uint8_t>(channel));
    return rgb;
}

// Strings of every kind (both sets, a scaled line, bytes outside the printable range, a line
// longer than one batch of quads) in a colour that is not white over a coloured background,
// then a quad with texturing on and no coordinates of its own, as the help band is drawn: it
// samples the texture where the last string left the current coordinate.
TEST_F(BitmapFontTest, StringsDrawTheSamePixelsAsTheGlyphListsCalledOneByOne) {
    writeFileBytes("data/gradient.bmp", encodeBmp24(sheetSide, sheetSide, gradientSheet()));
    int flag = 1;
    BitmapFont gradient("data/gradient.bmp", flag);
    ASSERT_EQ(flag, 0);
    const std::string allPrintable = [] {
        std::string text;
        for (int c = 32; c < 128; ++c) text += static_cast<char>(c);
        return text + text;  // 192 glyphs: longer than one batch
    }();
    struct Line {
        int column, row;
        std::string text;
        int set;
        float scaleX;
    };
    const std::vector<Line> lines = {
        {0, 0, "123.45", 0, 1.0f},
        {0, 2, allPrintable, 0, 1.0f},
        {3, 4, allPrintable, 1, 1.0f},
        {5, 6, "Scaled line, 0.9 wide", 0, 0.9f},
        {2, 8,
         "a\x01"
         "b\xC8\xFF"
         "c",
         1, 1.0f},
        {8, 30, "A line in the credit's colour", 0, 1.0f},
    };
    auto drawAll = [&](bool throughLists) {
        glViewport(0, 0, platform.clientWidth, platform.clientHeight);
        glClearColor(0.3f, 0.5f, 0.7f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glColor4f(0.9f, 0.9f, 1.0f, 1.0f);
        gradient.beginText();
        for (const Line& line : lines) {
            if (throughLists)
                printThroughLists(gradient, line.column, line.row, line.text, line.set,
                                  line.scaleX);
            else if (line.scaleX != 1.0f)
                gradient.printScaled(line.column, line.row, line.text.c_str(), line.set,
                                     line.scaleX, 1.0f);
            else
                gradient.print(line.column, line.row, line.text.c_str(), line.set);
        }
        glLoadIdentity();
        glBegin(GL_QUADS);
        glVertex2i(400, 100);
        glVertex2i(800, 100);
        glVertex2i(800, 200);
        glVertex2i(400, 200);
        glEnd();
        gradient.endText();
        glFinish();
        return framePixels(platform.clientWidth, platform.clientHeight);
    };

    std::vector<std::uint8_t> listed = drawAll(true);
    std::vector<std::uint8_t> printed = drawAll(false);

    EXPECT_NE(at(600, 150), at(600, 50));  // the band sampled the sheet
    EXPECT_TRUE(printed == listed) << "the string quads differ from the glyph lists";
}

TEST_F(BitmapFontTest, DestructionDeletesListsAndTexture) {
    GLuint lists = 0, texture = 0;
    {
        int flag = 1;
        BitmapFont other("data/font.bmp", flag);
        lists = other.listBase;
        texture = other.texture;
        ASSERT_TRUE(glIsList(lists));
    }
    EXPECT_FALSE(glIsList(lists));
    EXPECT_FALSE(glIsList(lists + 255));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_TRUE(glIsList(font->listBase));  // the other font is untouched
}

TEST(BitmapFontMissingSheet, ShowsTheLoadFailureAndSetsTheFlag) {
    TestPlatform platform;
    platform.makeOffscreenContext(64, 64);
    TemporaryWorkingDirectory directory;
    int failureFlag = 0;

    {
        BitmapFont font("data/font.bmp", failureFlag);
        EXPECT_EQ(font.listBase, 0u);
        EXPECT_EQ(font.texture, 0u);
        font.beginText();
        font.print(0, 0, "A", 0);  // draws nothing and calls no list
        font.endText();
    }

    EXPECT_EQ(failureFlag, 1);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Chyba načítania obrázka.");
    EXPECT_EQ(platform.boxes[0].caption, "data/font.bmp");
    EXPECT_EQ(platform.boxes[0].icon, MessageIcon::error);
    EXPECT_EQ(platform.boxes[0].owner, MessageOwner::none);
    GLuint name = 0;
    glGenTextures(1, &name);
    EXPECT_EQ(name, 1u);  // no texture name was taken
    EXPECT_EQ(glGenLists(1), 1u);
}

}  // namespace
