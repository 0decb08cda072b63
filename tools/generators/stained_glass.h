// The projected slides of stained glass: round rose windows on black.
#pragma once

#include "tools/generators/image.h"

// size x size pixels; the window's rim reaches 0.82 of the half-size from the centre, and
// everything outside it, the image's edge rows included, is black.
Image makeStainedGlass(int size);

// A second window of the same build, with six petals, six quatrefoils and twelve lancets in
// blue, red, teal and rose glass.
Image makeSixfoldRoseWindow(int size);
