// The displayed model and its rotation: process-wide, outside the Scene, so that they survive
// the Scene's re-creation after a fullscreen toggle. Written by the frame update, read by the
// drawing.
#pragma once

#include "core/vector.h"

// Degrees per second about the x, y and z axes.
extern Vector3 rotationSpeed;
// Degrees about the x, y and z axes, brought back into [0, 360] by one turn a frame.
extern Vector3 rotationAngle;

// 0 ring, 1 sphere, 2 teapot, 3 to 7 the five DXF solids, 8 none, and 9 the user's own
// model while the scene holds one.
extern int modelIndex;
inline constexpr int modelCount = 9;  // without the user's model
inline constexpr int ringModel = 0;
inline constexpr int sphereModel = 1;
inline constexpr int teapotModel = 2;
inline constexpr int firstSolidModel = 3;
inline constexpr int noModel = 8;
inline constexpr int userModelIndex = 9;
