// How a model is drawn: the mode both the 3DS and the DXF drawing take.
#pragma once

inline constexpr int drawUntextured = 0;     // texturing off
inline constexpr int drawOwnTextures = 1;    // each layer or object binds its own texture
inline constexpr int drawCallerTexture = 2;  // texturing on, nothing bound: the caller's texture
