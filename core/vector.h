// The small value types every part of the program shares: points, texture coordinates and
// 4x4 matrices in OpenGL's column-major order.
#pragma once

#include <array>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Vector2 {
    float u = 0.0f;
    float v = 0.0f;
};

// Sixteen floats, column by column, exactly as glGetFloatv and glMultMatrixf use them.
using Matrix4 = std::array<float, 16>;

inline constexpr Matrix4 identityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
