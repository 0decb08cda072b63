// The load's progress bar, made of scissored clears only: no geometry, matrices or textures,
// so it can be drawn at any point of a scene's construction without touching what the
// construction has set up.
#include "gfx/load_progress_bar.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

constexpr std::uint32_t sweepMs = 2000;  // the block's way from one end and back
constexpr int barHeight = 12;            // pixels
constexpr float trackShare = 0.6f;       // of the window's width
constexpr float blockShare = 0.2f;       // of the track's width

void fill(int x, int y, int width, int height, float grey) {
    glScissor(x, y, width, height);
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void drawLoadProgressBar(int width, int height, std::uint32_t elapsedMs) {
    if (width <= 0 || height <= 0) return;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    fill(0, 0, width, height, 0.0f);

    int trackWidth = std::max(1, static_cast<int>(width * trackShare));
    int trackX = (width - trackWidth) / 2;
    int barY = (height - barHeight) / 2;
    fill(trackX, barY, trackWidth, barHeight, 0.25f);

    int blockWidth = std::max(1, static_cast<int>(trackWidth * blockShare));
    std::uint32_t phase = elapsedMs % sweepMs;
    std::uint32_t half = sweepMs / 2;
    float along = static_cast<float>(phase < half ? phase : sweepMs - phase) / half;
    int blockX = trackX + static_cast<int>((trackWidth - blockWidth) * along);
    fill(blockX, barY, blockWidth, barHeight, 0.8f);
    glPopAttrib();
}
