// The teapot: bicubic Bezier patches read from a text file, tessellated into one welded
// triangle mesh, turned y-up and scaled into the model slot, with seam-free texture
// coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/vector.h"

struct BezierPatch {
    std::array<Vector3, 16> points;  // four rows of four control points, as the file lists them
};

// The file holds the patch count, then for each patch its degrees "3 3" and its 16 control
// points as x y z. Nothing when the file cannot be read or does not have that form.
std::optional<std::vector<BezierPatch>> readBezierPatches(const std::string& path);

struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> texCoords;                   // one per vertex
    std::vector<std::array<std::uint16_t, 3>> faces;  // counter-clockwise seen from outside
};

// Each patch cut into steps x steps squares of two triangles; points that several patches
// share become one vertex, and triangles that collapse at a patch's pinched edge are dropped.
TriangleMesh tessellateTeapot(const std::vector<BezierPatch>& patches, int steps);
