// The text layer on a real Mesa context with the shipped font: its picture laid over a frame
// against the same text drawn glyph by glyph over the same frame.
#include "gfx/text_layer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "gfx/texture_loader.h"
#include "tests/support/test_platform.h"

namespace {

struct Line {
    int column, row, set;
    float scale;  // across; 1 for print
    const char* text;
};

// Lines like the help's: both glyph sets, every printable character, a tinted line and one
// drawn narrower, which filters the glyphs' edges into their neighbours.
const Line lines[] = {
    {15, 3, 0, 1.0f, "Program: Lumevra"},
    {8, 4, 0, 1.0f, "Lumevra - projective texture mapping demo, see README.md"},
    {2, 6, 1, 1.0f, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"},
    {2, 7, 1, 1.0f, "abcdefghijklmnopqrstuvwxyz{|}~ and the same in set 0:"},
    {2, 8, 0, 1.0f, "abcdefghijklmnopqrstuvwxyz{|}~ !\"#$%&'()*+,-./0123456789:;<=>?@ABC"},
    {2, 9, 1, 0.83f,
     "+ and - on numeric. or main row - increase and decrease distance glass from light"},
    {2, 10, 1, 1.0f, "AD, WS, EX - rotate objects in axis x, y, z"},
};
constexpr int tintedRow = 4;

class TextLayerTest : public testing::Test {
  protected:
    void makeContext(int width, int height) {
        font.reset();
        platform.makeOffscreenContext(width, height);
        glViewport(0, 0, width, height);
        font = std::make_unique<BitmapFont>("data/font.bmp", failureFlag);
        ASSERT_EQ(failureFlag, 0);
    }

    void drawLines() const {
        for (const Line& line : lines) {
            if (line.row == tintedRow) glColor4f(0.9f, 0.9f, 1.0f, 1.0f);
            if (line.scale == 1.0f) {
                font->print(line.column, line.row, line.text, line.set);
            } else {
                font->printScaled(line.column, line.row, line.text, line.set, line.scale, 1.0f);
            }
            if (line.row == tintedRow) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }

    static std::vector<TextBox> boxes() {
        std::vector<TextBox> result;
        for (const Line& line : lines)
            result.push_back(
                stringBox(line.column, line.row, std::strlen(line.text), line.scale, 1.0f));
        return result;
    }

    // A frame with something in every pixel for the text to blend with.
    void drawBackground() const {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);  // the text's end turns it on
        glBegin(GL_QUADS);
        glColor3f(0.9f, 0.1f, 0.0f);
        glVertex2f(-1, -1);
        glColor3f(0.1f, 0.8f, 0.3f);
        glVertex2f(1, -1);
        glColor3f(0.5f, 0.5f, 1.0f);
        glVertex2f(1, 1);
        glColor3f(0.0f, 0.0f, 0.0f);
        glVertex2f(-1, 1);
        glEnd();
    }

    // In text mode as the help is drawn: texturing on, white, the text blend.
    template <typename Draw>
    std::vector<std::uint8_t> frame(Draw drawText) {
        drawBackground();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        font->beginText();
        drawText();
        font->endText();
        return picture();
    }

    void capture(TextLayer& layer) {
        ASSERT_TRUE(layer.capture(platform.clientWidth, platform.clientHeight, 1, boxes(), [&] {
            glEnable(GL_TEXTURE_2D);
            glColor4f(1, 1, 1, 1);
            font->beginText();
            drawLines();
            font->endText();
        }));
    }

    std::vector<std::uint8_t> picture() const {
        std::vector<std::uint8_t> rgb(std::size_t(platform.clientWidth) * platform.clientHeight *
                                      3);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, platform.clientWidth, platform.clientHeight, GL_RGB, GL_UNSIGNED_BYTE,
                     rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return rgb;
    }

    TestPlatform platform;
    int failureFlag = 1;
    std::unique_ptr<BitmapFont> font;
};

// Every channel's difference between two pictures of the same size: how many differ, and by
// how much at most.
struct Deviation {
    int count = 0;
    int largest = 0;
};

Deviation deviation(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Deviation d;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int step = std::abs(int(a[i]) - int(b[i]));
        d.count += step != 0;
        d.largest = std::max(d.largest, step);
    }
    return d;
}

struct WindowCase {
    int width, height;
    bool sameAsGlyphs;  // at the text screen's own size no two glyphs colour one pixel
};

// A stretched or shrunk window filters glyph edges into their neighbours' squares, where the
// glyphs' own drawing rounds twice and the picture once: a level at most, in a few pixels.
TEST_F(TextLayerTest, LaidOverAFrameItGivesThePixelsOfTheGlyphsThemselves) {
    for (WindowCase c :
         {WindowCase{800, 600, true}, WindowCase{1024, 768, false}, WindowCase{640, 480, false},
          WindowCase{1920, 1080, false}, WindowCase{333, 250, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        makeContext(c.width, c.height);
        TextLayer layer;
        std::vector<std::uint8_t> glyphs = frame([&] { drawLines(); });
        capture(layer);
        std::vector<std::uint8_t> laid = frame([&] { layer.draw(); });
        Deviation d = deviation(glyphs, laid);
        if (c.sameAsGlyphs) {
            EXPECT_EQ(d.count, 0);
        } else {
            EXPECT_LE(d.largest, 1);
            EXPECT_LT(d.count, c.width * c.height / 1000);
        }
        EXPECT_NE(glyphs, frame([] {}));  // the text shows at all
    }
}

TEST_F(TextLayerTest, HoldsOnlyThePictureOfItsOwnWindowSizeAndContent) {
    makeContext(800, 600);
    TextLayer layer;
    EXPECT_FALSE(layer.holds(800, 600, 1));
    capture(layer);  // content 1
    EXPECT_TRUE(layer.holds(800, 600, 1));
    EXPECT_FALSE(layer.holds(800, 600, 0));
    EXPECT_FALSE(layer.holds(640, 600, 1));
    EXPECT_FALSE(layer.holds(800, 480, 1));
}

TEST_F(TextLayerTest, APictureTheGlCannotHoldIsRefusedBeforeAnythingIsDrawn) {
    makeContext(800, 600);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    std::vector<std::uint8_t> before = frame([] {});
    TextLayer layer;
    bool drawn = false;
    EXPECT_FALSE(layer.capture(largest + 1, 600, 1, boxes(), [&] { drawn = true; }));
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(layer.holds(largest + 1, 600, 1));
    EXPECT_EQ(layer.pictureTexture(), 0u);
    EXPECT_EQ(picture(), before);
    EXPECT_FALSE(layer.capture(800, 600, 1, {}, [&] { drawn = true; }));  // nothing to hold
    EXPECT_FALSE(drawn);
}

// What the drawing after the text meets: the same current colour and texture coordinate, the
// same bound texture and matrices.
TEST_F(TextLayerTest, DrawingLeavesTheStateAsTheGlyphsLeftIt) {
    makeContext(800, 600);
    TextLayer layer;
    capture(layer);
    auto state = [](auto draw) {
        std::array<GLfloat, 4> colour{}, texCoord{};
        std::array<GLfloat, 16> projection{}, modelview{};
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 10, 0, 10, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(3, 4, 0);
        draw();
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord.data());
        glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
        return std::make_tuple(colour, texCoord, projection, modelview, boundTexture());
    };
    auto glyphs = state([&] { drawLines(); });
    auto laid = state([&] { layer.draw(); });
    EXPECT_EQ(std::get<0>(laid), std::get<0>(glyphs));
    EXPECT_EQ(std::get<1>(laid), std::get<1>(glyphs));
    auto outside = state([] {});
    EXPECT_EQ(std::get<2>(laid), std::get<2>(outside));
    EXPECT_EQ(std::get<3>(laid), std::get<3>(outside));
    EXPECT_EQ(std::get<4>(laid), std::get<4>(outside));
}

TEST_F(TextLayerTest, ANewPictureAndTheLayersEndDeleteTheTextureBeforeThem) {
    makeContext(800, 600);
    GLuint first = 0, second = 0;
    {
        TextLayer layer;
        capture(layer);
        first = layer.pictureTexture();
        capture(layer);
        second = layer.pictureTexture();
        EXPECT_TRUE(glIsTexture(second));
        // A name still in use is never given out again: the same name means the first went.
        EXPECT_TRUE(second == first || !glIsTexture(first));
    }
    EXPECT_FALSE(glIsTexture(second));
}

}  // namespace
