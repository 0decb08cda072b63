// The picture a long load shows in the window: a bar whose block sweeps to and fro, since the
// readers tell that they go on but not how far they are.
#pragma once

#include <cstdint>

// Draws the bar into the back buffer of a width x height client area, the block where it stands
// after `elapsedMs`, leaving every GL state as it found it; the caller presents the buffer.
void drawLoadProgressBar(int width, int height, std::uint32_t elapsedMs);
