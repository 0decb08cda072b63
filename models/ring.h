// The twisted, torus-like ring around the x axis, drawn from vertex arrays with smooth vertex
// normals averaged from the neighbouring face normals and a wrap-around texture mapping.
#pragma once

#include <span>

#include "core/vector.h"

// `rings` steps around the tube and `segments` steps around the x axis, all quads in one
// GL_QUADS draw. Changes no GL state beyond the current normal and texture coordinate; the
// arrays are enabled for the draw only.
void drawRing(int rings, int segments);

// The pieces of the surface, for checking them without GL.

// Point j of ring l: u = 2*pi*l/rings and v = 2*pi*j/segments, R = 2 + sin u,
// P = (-cos u, R cos v - sin v, R sin v + cos v).
Vector3 ringPoint(int ring, int segment, int rings, int segments);

// Face normals of the gap between the point rings `lower` and `upper`: at segment j the cross
// product of the edge of `edgeRing` from j to j + 1 (wrapping) and the step from lower to
// upper, made unit length when it is not zero.
void ringFaceNormals(std::span<const Vector3> edgeRing, std::span<const Vector3> lower,
                     std::span<const Vector3> upper, std::span<Vector3> normals);

// Vertex normals of a ring between two gaps: the mean of the face normals at j - 1 and j of
// the gap below and of the gap above.
void ringInteriorNormals(std::span<const Vector3> below, std::span<const Vector3> above,
                         std::span<Vector3> normals);

// Vertex normals of the first or the last ring, which have one gap: the face normals at j - 1
// and j of that gap and (0, 0, -1), a third each.
void ringEndNormals(std::span<const Vector3> gap, std::span<Vector3> normals);
