// The faces of the DXF models: the five solids shown in the model slot, all centred at the
// origin with their corners counter-clockwise seen from outside, and the room, whose corners
// run counter-clockwise seen from inside. Each face's corners 1, 2 and 4 take the texture
// coordinates (0, 0), (1, 0) and (0, 1), so corner 1 is the bottom left of its texture.
#pragma once

#include <vector>

#include "tools/writers/dxf_writer.h"

std::vector<DxfFaceSpec> makeCross();        // three square bars through the centre: 30 faces
std::vector<DxfFaceSpec> makeTetrahedron();  // 4 triangles
std::vector<DxfFaceSpec> makeHexahedron();   // 6 squares
std::vector<DxfFaceSpec> makeOctahedron();   // 8 triangles, half of them untextured
std::vector<DxfFaceSpec> makeIcosahedron();  // 20 triangles
std::vector<DxfFaceSpec> makeRoom();         // walls, floor and ceiling in square tiles
