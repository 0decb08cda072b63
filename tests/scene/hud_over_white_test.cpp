// The HUD over a white slide: every row (the frame rate, the glass distance, the active
// projector) and a passing notice keep a dark outline around their white glyphs, so that they
// read where the picture beneath them is white.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "core/input_state.h"
#include "tests/scene/scene_fixture.h"

namespace {

class HudOverWhiteTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        lasting.modelIndex = noModel;
        freezeModel();
        settle();
        inputState.keys['N'] = 1;  // a second projector, so that the third row shows
        frame();
        white = plainTexture({255, 255, 255});
        for (Projector& p : scene->projectors) p.glassTexture = white;
        scene->screenshotFailure = "screen00.png: No space left on device";
        scene->screenshotFailureUntil = platform.milliseconds() + noticeShownMs;
        frame();
    }
    void TearDown() override {
        glDeleteTextures(1, &white);
        SceneTest::TearDown();
    }
    GLuint white = 0;
};

struct RowCase {
    const char* name;
    int row;
    int length;  // characters at most
};

constexpr int ink = 720;   // brightness of the white glyphs, of 765
constexpr int dark = 150;  // brightness of the outline

TEST_F(HudOverWhiteTest, EveryRowAndTheNoticeHaveADarkOutlineAroundTheirWhiteGlyphs) {
    const RowCase cases[] = {
        {"the frame rate", 0, 6},
        {"the glass distance", 1, 2},
        {"the active projector", 2, 3},
        {"the screenshot's notice", 3, static_cast<int>(std::strlen("screen00.png: No space"))},
    };
    const Picture p = picture();
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int bottom = 584 - 16 * c.row, top = bottom + 16;
        // Right of the text the picture is white: the slide lies under the whole row.
        for (int y = bottom; y < top; ++y)
            for (int x = 500; x < 520; ++x) ASSERT_GE(p.brightness(x, y), 740) << x << ", " << y;

        int glyphs = 0, outline = 0, outlineTouchingGlyphs = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = 0; x < 11 * c.length + 16; ++x) {
                const int b = p.brightness(x, y);
                glyphs += b >= ink;
                if (b > dark) continue;
                ++outline;
                bool touches = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny < screenHeight && p.brightness(nx, ny) >= ink) touches = true;
                }
                outlineTouchingGlyphs += touches;
            }
        }
        EXPECT_GT(glyphs, 10);
        EXPECT_GT(outline, 20);
        EXPECT_GT(outlineTouchingGlyphs, 10);
    }
}

}  // namespace
