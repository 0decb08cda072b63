// The projected slide: a round stained-glass rose window on black.
#pragma once

#include "tools/generators/image.h"

// size x size pixels; the window's rim reaches 0.82 of the half-size from the centre, and
// everything outside it, the image's edge rows included, is black.
Image makeStainedGlass(int size);
