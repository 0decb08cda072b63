// How a model is drawn: the mode both the 3DS and the DXF drawing take.
#pragma once

#include <GL/gl.h>

inline constexpr int drawUntextured = 0;     // texturing off
inline constexpr int drawOwnTextures = 1;    // each layer or object binds its own texture
inline constexpr int drawCallerTexture = 2;  // texturing on, nothing bound: the caller's texture
// A user's model for a shader, which samples unit 0 on every face: as mode 1, but a face
// group without a texture of its own keeps texturing on with the caller's texture (a white
// one), so that it shows its colour alone. The shipped models draw it as mode 1.
inline constexpr int drawOwnTexturesOverCallers = 3;

// Whether polygons are drawn as outlines (or points), where edge flags count.
inline bool polygonsOutlined() {
    GLint polygonModes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    return polygonModes[0] != GL_FILL || polygonModes[1] != GL_FILL;
}
