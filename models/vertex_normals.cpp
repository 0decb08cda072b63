// Area-weighted vertex normals, in one pass over the faces: the cost is faces + vertices.
#include "models/vertex_normals.h"

#include <algorithm>
#include <cmath>

#include "core/vector_math.h"

namespace {

// (B - A) x (C - A), not normalised: twice the triangle's area, facing the side from which
// A, B, C run counter-clockwise.
Vector3 faceVector(const Vector3& a, const Vector3& b, const Vector3& c) {
    return cross(b - a, c - a);
}

bool inside(std::int32_t index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

}  // namespace

// A vertex with no direction to give gets (0, 0, 0), so lighting adds nothing but the ambient
// term there. The length is taken in double: the squares of a tiny float vector's components
// (the sum at a corner of slivers, such as the cut of a face crossing itself makes) would
// lose their precision below float's range, and the result its unit length.
Vector3 unitOrZero(const Vector3& v) {
    const double size = std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
    if (!(size > 0.0) || !std::isfinite(size)) return {};
    return {static_cast<float>(v.x / size), static_cast<float>(v.y / size),
            static_cast<float>(v.z / size)};
}

std::vector<Vector3> areaWeightedVertexNormals(const std::vector<Vector3>& vertices,
                                               const std::vector<MeshFace>& faces) {
    std::vector<Vector3> sums(vertices.size());
    for (const MeshFace& face : faces) {
        auto [a, b, c] = face.indices;
        if (!inside(a, vertices.size()) || !inside(b, vertices.size()) ||
            !inside(c, vertices.size()))
            continue;
        Vector3 f = faceVector(vertices[a], vertices[b], vertices[c]);
        sums[a] = sums[a] + f;
        if (b != a) sums[b] = sums[b] + f;
        if (c != a && c != b) sums[c] = sums[c] + f;
    }
    std::vector<Vector3> normals(vertices.size());
    std::transform(sums.begin(), sums.end(), normals.begin(), unitOrZero);
    return normals;
}
