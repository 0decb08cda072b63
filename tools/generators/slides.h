// The slides of data/slides/ that are not stained glass: drawings for seeing and setting up a
// projection. Both are square, with a black margin, so that the clamped projection stays dark
// beyond them.
#pragma once

#include "tools/generators/image.h"

// A grid of 16 x 16 fine cells in 4 x 4 heavy ones, with both diagonals, a centre cross and the
// inscribed circle, light on dark blue: its lines' convergence and the circle's ellipse show
// the projection's perspective at a glance.
Image makePerspectiveGrid(int size);

// A chequer of 8 x 8 squares numbered 1 to 64 from the top left, row by row, in drawn
// seven-segment digits, with a red centre cross and red corner squares: which number falls
// where on a wall tells how a projector is placed.
Image makeNumberedSquares(int size);
