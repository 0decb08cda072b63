// The help panel's layout as the pixels show it, in English and Slovak, at 800 x 600 and in
// larger windows of both shapes: every line on its own row, inside the margins and clear of the
// band's edges, all at the font's one size (each line's last glyph where an unscaled pen puts
// it), and the band below the HUD's rows.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/input_state.h"
#include "core/settings.h"
#include "gfx/gl_state.h"
#include "scene/help_panel.h"
#include "tests/scene/scene_fixture.h"

namespace {

struct WindowCase {
    const char* name;
    int width, height;
};

// The ink of one text row: the first and last column where the help's text shows, bright
// above the darkened scene, or left > right where none does.
struct Ink {
    int left = 1 << 30;
    int right = -1;
    int bottom = 1 << 30;
    int top = -1;
};

bool isText(const Rgb& before, const Rgb& after) {
    return after[0] + after[1] + after[2] > (before[0] + before[1] + before[2]) * 4 / 10 + 150;
}

Ink inkIn(const Picture& plain, const Picture& help, int bottom, int top) {
    Ink ink;
    for (int y = std::max(bottom, 0); y < std::min(top, help.height); ++y) {
        for (int x = 0; x < help.width; ++x) {
            if (!isText(plain.at(x, y), help.at(x, y))) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, y);
            ink.top = std::max(ink.top, y);
        }
    }
    return ink;
}

class HelpPanelLayoutTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        lasting.modelIndex = noModel;
        freezeModel();
    }

    // The frame without and with H, in a window of this size.
    void look(const WindowCase& window) {
        platform.resizeClient(window.width, window.height);
        resize(*scene, window.width, window.height);
        settle();
        plain = Picture::read(window.width, window.height);
        inputState.keys['H'] = 1;
        frame();
        help = Picture::read(window.width, window.height);
        inputState.keys['H'] = 0;
    }

    Picture plain, help;
};

const WindowCase windows[] = {
    {"800 x 600", 800, 600},
    {"1000 x 750", 1000, 750},
    {"1200 x 675, wider", 1200, 675},
};

TEST_F(HelpPanelLayoutTest, EveryLineKeepsItsRowTheMarginsAndTheFontsOneSize) {
    for (const WindowCase& window : windows) {
        for (bool english : {true, false}) {
            SCOPED_TRACE(std::string(window.name) + (english ? ", English" : ", Slovak"));
            settings.english = english;
            look(window);
            // Text-screen units to pixels, and the left margin of the ink (column 2 plus one).
            const double sx = window.width / 800.0, sy = window.height / 600.0;
            const double margin = 23 * sx;
            for (const HelpLine& line : helpLines) {
                const char* text = english ? line.english : line.slovak;
                SCOPED_TRACE(text);
                const int length = static_cast<int>(std::strlen(text));
                const int bottom = helpRowBottom(line.row);
                const Ink ink = inkIn(plain, help, static_cast<int>(bottom * sy),
                                      static_cast<int>((bottom + 16) * sy));
                ASSERT_LE(ink.left, ink.right) << "the line does not show";
                // Its first and last glyphs' ink within their cells of an unscaled pen.
                const int firstPen = 11 * line.column;
                const int lastPen = 11 * (line.column + length - 1);
                EXPECT_GE(ink.left, (firstPen + 1) * sx - 1);
                EXPECT_LE(ink.left, (firstPen + 12) * sx + 1);
                EXPECT_GE(ink.right, (lastPen + 1) * sx - 1);
                EXPECT_LE(ink.right, (lastPen + 12) * sx + 1);
                // Inside the margins, the right one as wide as the left one at least.
                EXPECT_GE(ink.left, margin - 1);
                EXPECT_GE(window.width - 1 - ink.right, margin - 1);
            }
        }
    }
}

TEST_F(HelpPanelLayoutTest, TheBandHoldsEveryLineClearOfItsEdgesBelowTheHudsRows) {
    for (const WindowCase& window : windows) {
        for (bool english : {true, false}) {
            SCOPED_TRACE(std::string(window.name) + (english ? ", English" : ", Slovak"));
            settings.english = english;
            look(window);
            const double sy = window.height / 600.0;
            const int bandTop = static_cast<int>(helpBandTop * sy);
            const int bandBottom = static_cast<int>(helpBandBottom * sy);
            // Half a row of band above the first line's glyphs and below the last line's.
            const Ink ink = inkIn(plain, help, bandBottom, bandTop);
            ASSERT_LE(ink.bottom, ink.top);
            EXPECT_LE(ink.top, bandTop - 8 * sy);
            EXPECT_GE(ink.bottom, bandBottom + 8 * sy);
            // The band ends below the HUD's five rows and above the window's bottom, and
            // nothing changes beyond it.
            EXPECT_LE(bandTop, helpRowBottom(4) * sy);
            EXPECT_GT(bandBottom, 0);
            for (int x = 0; x < window.width; x += 7) {
                EXPECT_FALSE(differs(plain.at(x, bandTop + 2), help.at(x, bandTop + 2), 2)) << x;
                EXPECT_FALSE(differs(plain.at(x, bandBottom - 2), help.at(x, bandBottom - 2), 2))
                    << x;
            }
        }
    }
}

}  // namespace
