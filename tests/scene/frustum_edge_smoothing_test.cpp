// The frustum's edges (V) are smoothed: across each edge the pixels go from the picture
// beneath through the black outline to the white middle in steps of partial cover, instead
// of jumping straight from one to the next, and the middle keeps pixels of full white.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "core/input_state.h"
#include "tests/scene/scene_fixture.h"

namespace {

TEST_F(SceneTest, FrustumEdgesPassThroughPartialCoverAtTheirSides) {
    lasting.modelIndex = noModel;
    freezeModel();
    hidePaneAndSprite();
    settle();
    Picture without = picture();
    inputState.keys['V'] = 1;
    frame();
    Picture with = picture();

    // Of the pixels an edge changes, the blacks and whites are those it covers whole; the
    // rest it covers in part. Aliased lines cover every pixel whole or not at all.
    int changed = 0, black = 0, white = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (!differs(without.at(x, y), with.at(x, y), 2)) continue;
            ++changed;
            black += with.brightness(x, y) <= 3;
            white += with.brightness(x, y) >= 762;
        }
    }
    const int partial = changed - black - white;
    EXPECT_GT(changed, 1000);
    EXPECT_GT(white, 300);
    EXPECT_GT(partial, changed / 3);
}

}  // namespace
