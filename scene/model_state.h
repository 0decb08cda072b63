// The entries of the model list, by their index: the shipped models, none, and the user's own
// model while the scene holds one. The index shown lives in the lasting state
// (scene/lasting_state.h), so that a rebuilt Scene shows the same model.
#pragma once

// 0 ring, 1 sphere, 2 teapot, 3 to 7 the five DXF solids, 8 none, and 9 the user's own
// model while the scene holds one.
inline constexpr int modelCount = 9;  // without the user's model
inline constexpr int ringModel = 0;
inline constexpr int sphereModel = 1;
inline constexpr int teapotModel = 2;
inline constexpr int firstSolidModel = 3;
inline constexpr int noModel = 8;
inline constexpr int userModelIndex = 9;
