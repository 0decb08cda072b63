// The solids and the room, built from their vertices with a little vector arithmetic. The
// sizes keep every solid within about 3 units of the origin, the reach of the ring that shares
// the model slot. The room is sized for the start pose: the camera at (0, 0, 14) looking along
// -z, the projector at (0, 0, 8) with the image spreading 0.625 units sideways per unit of
// depth; on the far wall, 14 units in front of the projector, the rose window (0.82 of the
// image's half-size) reaches 7.2 units from the middle, inside the 8.3 the camera sees.
#include "tools/generators/solids.h"

#include <cmath>

#include "core/vector_math.h"

namespace {

// Coordinates to a tenth of a thousandth, so that the files stay short and a zero is never
// written as -0.
float tidy(float v) {
    float r = std::round(v * 10000.0f) / 10000.0f;
    return r == 0.0f ? 0.0f : r;
}

Vector3 tidy(Vector3 v) {
    return {tidy(v.x), tidy(v.y), tidy(v.z)};
}

// A parallelogram from its first corner and two sides: corners origin, origin + right,
// origin + right + up, origin + up, so its normal is right x up.
DxfFaceSpec quad(const std::string& layer, Vector3 origin, Vector3 right, Vector3 up) {
    return {layer,
            {tidy(origin), tidy(origin + right), tidy(origin + right + up), tidy(origin + up)}};
}

// A triangle of a convex solid centred at the origin, turned to face away from the centre;
// its fourth corner repeats the third.
DxfFaceSpec outwardTriangle(const std::string& layer, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 normal = cross(b - a, c - b);
    if (dot(normal, a + b + c) < 0.0f) std::swap(b, c);
    return {layer, {tidy(a), tidy(b), tidy(c), tidy(c)}};
}

const Vector3 unitX{1, 0, 0};
const Vector3 unitY{0, 1, 0};
const Vector3 unitZ{0, 0, 1};

}  // namespace

std::vector<DxfFaceSpec> makeCross() {
    // Each arm: four sides from the central cube out to its end, then the end cap. Where two
    // arms meet, their sides share the edge along the central cube, so the surface is closed.
    constexpr float halfWidth = 0.75f;
    constexpr float reach = 2.8f;
    const Vector3 axes[6] = {unitX, unitX * -1, unitY, unitY * -1, unitZ, unitZ * -1};
    std::vector<DxfFaceSpec> sides;
    std::vector<DxfFaceSpec> ends;
    for (const Vector3& along : axes) {
        Vector3 across = std::abs(along.y) > 0.5f ? unitZ : unitY;
        Vector3 sideNormals[4] = {across, cross(along, across), across * -1,
                                  cross(along, across) * -1};
        for (const Vector3& normal : sideNormals) {
            Vector3 right = cross(along, normal);  // right x along = normal
            Vector3 origin = along * halfWidth + normal * halfWidth - right * halfWidth;
            sides.push_back(
                quad("mosaic_bmp", origin, right * (2 * halfWidth), along * (reach - halfWidth)));
        }
        Vector3 right = cross(across, along);  // right x across = along
        Vector3 origin = along * reach - right * halfWidth - across * halfWidth;
        ends.push_back(
            quad("enamel_jpg", origin, right * (2 * halfWidth), across * (2 * halfWidth)));
    }
    // The sides first: the first layer's texture is the one the ring and the sphere wear.
    sides.insert(sides.end(), ends.begin(), ends.end());
    return sides;
}

std::vector<DxfFaceSpec> makeTetrahedron() {
    // Standing on one face, with a corner up and one corner of the base towards the viewer.
    constexpr float radius = 3.0f;
    const float baseRadius = radius * 2.0f * std::sqrt(2.0f) / 3.0f;
    Vector3 top{0, radius, 0};
    Vector3 base[3];
    for (int k = 0; k < 3; ++k) {
        float angle = k * 2.0f * 3.14159265f / 3.0f;
        base[k] = {baseRadius * std::sin(angle), -radius / 3.0f, baseRadius * std::cos(angle)};
    }
    const std::string layer = "marble_jpg";
    return {outwardTriangle(layer, base[0], base[2], base[1]),
            outwardTriangle(layer, top, base[0], base[1]),
            outwardTriangle(layer, top, base[1], base[2]),
            outwardTriangle(layer, top, base[2], base[0])};
}

std::vector<DxfFaceSpec> makeHexahedron() {
    // Each face with the texture upright: its up is +y on the four sides, away from the
    // viewer on the top and towards the viewer on the bottom.
    constexpr float h = 1.6f;
    const std::string layer = "wood_bmp";
    struct Side {
        Vector3 normal;
        Vector3 up;
    };
    const Side sides[6] = {{unitZ, unitY},      {unitX, unitY},      {unitZ * -1, unitY},
                           {unitX * -1, unitY}, {unitY, unitZ * -1}, {unitY * -1, unitZ}};
    std::vector<DxfFaceSpec> faces;
    for (const Side& side : sides) {
        Vector3 right = cross(side.up, side.normal);
        Vector3 origin = side.normal * h - right * h - side.up * h;
        faces.push_back(quad(layer, origin, right * (2 * h), side.up * (2 * h)));
    }
    return faces;
}

std::vector<DxfFaceSpec> makeOctahedron() {
    // Corners on the axes; the faces alternate between gilt and plain, so that no two gilt
    // faces share an edge. The plain layer's name has no "_", so it names no texture.
    constexpr float r = 2.9f;
    std::vector<DxfFaceSpec> gilt;
    std::vector<DxfFaceSpec> plain;
    for (int octant = 0; octant < 8; ++octant) {
        float sx = (octant & 1) ? -1.0f : 1.0f;
        float sy = (octant & 2) ? -1.0f : 1.0f;
        float sz = (octant & 4) ? -1.0f : 1.0f;
        bool isGilt = sx * sy * sz > 0;
        DxfFaceSpec face = outwardTriangle(isGilt ? "gilding_jpg" : "plain", {sx * r, 0, 0},
                                           {0, sy * r, 0}, {0, 0, sz * r});
        (isGilt ? gilt : plain).push_back(face);
    }
    gilt.insert(gilt.end(), plain.begin(), plain.end());
    return gilt;
}

std::vector<DxfFaceSpec> makeIcosahedron() {
    // The twelve corners (0, +-1, +-g), (+-1, +-g, 0), (+-g, 0, +-1) with g the golden ratio;
    // every three of them that lie 2 apart from one another form a face.
    constexpr float radius = 2.8f;
    const float g = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vector3> corners;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-g, g}) {
            corners.push_back({0, a, b});
            corners.push_back({a, b, 0});
            corners.push_back({b, 0, a});
        }
    const float scale = radius / length(corners[0]);
    auto isEdge = [&](int i, int j) {
        return std::abs(length(corners[i] - corners[j]) - 2.0f) < 1e-3f;
    };
    std::vector<DxfFaceSpec> faces;
    const int n = static_cast<int>(corners.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (isEdge(i, j) && isEdge(j, k) && isEdge(i, k))
                    faces.push_back(outwardTriangle("lapis_bmp", corners[i] * scale,
                                                    corners[j] * scale, corners[k] * scale));
    return faces;
}

std::vector<DxfFaceSpec> makeRoom() {
    // x from -10 to 10, y from -8 to 8, z from -6 (the far wall) to 20, in tiles of 2 units:
    // each wall a grid of faces, each face one copy of its texture.
    constexpr float tile = 2.0f;
    struct Surface {
        const char* layer;
        Vector3 origin;  // the corner where the grid starts, seen from inside
        Vector3 right;   // unit steps along the grid; right x up points into the room
        Vector3 up;
        int across;
        int high;
    };
    const Surface surfaces[6] = {
        {"wall_jpg", {-10, -8, -6}, unitX, unitY, 10, 8},               // far wall
        {"wall_jpg", {10, -8, 20}, unitX * -1, unitY, 10, 8},           // wall behind the start
        {"wall_jpg", {-10, -8, 20}, unitZ * -1, unitY, 13, 8},          // left
        {"wall_jpg", {10, -8, -6}, unitZ, unitY, 13, 8},                // right
        {"floor_bmp", {-10, -8, 20}, unitX, unitZ * -1, 10, 13},        // floor
        {"ceiling_jpg", {10, 8, 20}, unitX * -1, unitZ * -1, 10, 13}};  // ceiling
    std::vector<DxfFaceSpec> faces;
    for (const Surface& s : surfaces)
        for (int j = 0; j < s.high; ++j)
            for (int i = 0; i < s.across; ++i)
                faces.push_back(quad(s.layer, s.origin + s.right * (i * tile) + s.up * (j * tile),
                                     s.right * tile, s.up * tile));
    return faces;
}
