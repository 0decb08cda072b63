// The light sprite and the textures the models' layers and the teapot's material name. Each is
// a square of the given size; those that cover a grid of faces (the room, the mosaic) tile
// without a seam, and those for triangular faces are drawn in the triangle that a face's
// first three corners take from the texture: (0, 0), (1, 0), (1, 1).
#pragma once

#include "tools/generators/image.h"

Image makeGlow(int size);  // white at the centre, black at and beyond its rim

Image makeMosaic(int size);   // tesserae in a pattern of nested diamonds, tiling
Image makeEnamel(int size);   // a gold cross on red enamel in a gold frame
Image makeWood(int size);     // a framed panel of oak
Image makeMarble(int size);   // white marble with a green inlaid rim, for triangles
Image makeGilding(int size);  // chased gold with a rosette, for triangles
Image makeLapis(int size);    // lapis lazuli flecked with gold, in a gold rim, for triangles

Image makeStoneWall(int size);  // two courses of ashlar, tiling
Image makeFloor(int size);      // four marble squares in a chequer, tiling
Image makeCeiling(int size);    // one coffer with a gilt rosette, tiling

Image makePorcelain(int size);  // blue-and-white bands for the teapot's front projection
