// Closedness of a triangle mesh: its corners joined by position, then its directed edges
// sorted so that each can be looked up with its reverse.
#include "models/closed_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "models/obj_model.h"

namespace {

bool lessPosition(const Vector3& a, const Vector3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

bool samePosition(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// One number for every corner, the same for corners at the same position.
std::vector<std::uint32_t> joinCorners(const std::vector<Triangle>& triangles) {
    const std::size_t cornerCount = triangles.size() * 3;
    auto position = [&](std::size_t corner) -> const Vector3& {
        return triangles[corner / 3][corner % 3];
    };
    std::vector<std::uint32_t> order(cornerCount);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return lessPosition(position(a), position(b));
    });
    std::vector<std::uint32_t> number(cornerCount);
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < cornerCount; ++i) {
        if (i > 0 && !samePosition(position(order[i - 1]), position(order[i]))) ++next;
        number[order[i]] = next;
    }
    return number;
}

std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) {
    return (std::uint64_t{from} << 32) | to;
}

}  // namespace

bool isClosedSurface(const std::vector<Triangle>& triangles) {
    // A position that is not a finite number has no place in the order the joining needs.
    for (const Triangle& t : triangles)
        for (const Vector3& p : t)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    const std::vector<std::uint32_t> number = joinCorners(triangles);
    std::vector<std::uint64_t> edges;
    edges.reserve(number.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const std::uint32_t a = number[3 * t], b = number[3 * t + 1], c = number[3 * t + 2];
        if (a == b || b == c || c == a) continue;
        edges.insert(edges.end(), {edgeKey(a, b), edgeKey(b, c), edgeKey(c, a)});
    }
    if (edges.empty()) return false;  // nothing to close
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // The same edge twice in one direction: more than two triangles meet there, or two
        // that face the same way.
        if (i + 1 < edges.size() && edges[i + 1] == edges[i]) return false;
        const std::uint64_t reverse = (edges[i] << 32) | (edges[i] >> 32);
        if (!std::binary_search(edges.begin(), edges.end(), reverse)) return false;
    }
    return true;
}

// The sum over the triangles of the volumes of the tetrahedra they make with the origin, six
// times over: for a closed surface the volume it encloses, whatever the origin, positive when
// its triangles run counter-clockwise seen from outside. Summed in double, so that a fine mesh
// far from the origin keeps its sign.
bool facesLookInward(const std::vector<Triangle>& triangles) {
    double volume = 0.0;
    for (const Triangle& t : triangles) {
        const double ax = t[0].x, ay = t[0].y, az = t[0].z;
        const double bx = t[1].x, by = t[1].y, bz = t[1].z;
        const double cx = t[2].x, cy = t[2].y, cz = t[2].z;
        volume += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
    }
    return volume < 0.0;
}

SurfaceShape surfaceShapeOf(const std::vector<Triangle>& triangles) {
    SurfaceShape shape;
    shape.closed = isClosedSurface(triangles);
    shape.facesInward = shape.closed && facesLookInward(triangles);
    return shape;
}

std::vector<Triangle> drawnTriangles(const DxfModel& model) {
    std::vector<Triangle> triangles;
    for (const DxfLayer& layer : model.layers) {
        const std::vector<GLuint>& index = layer.drawIndices;
        for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
            triangles.push_back({layer.drawPositions[index[i]], layer.drawPositions[index[i + 1]],
                                 layer.drawPositions[index[i + 2]]});
        }
    }
    return triangles;
}

std::vector<Triangle> drawnTriangles(const Model3ds& model) {
    std::vector<Triangle> triangles;
    for (const MeshObject& object : model.objects) {
        for (const MeshFace& face : object.faces) {
            const auto& i = face.indices;
            triangles.push_back(
                {object.vertices[i[0]], object.vertices[i[1]], object.vertices[i[2]]});
        }
    }
    return triangles;
}

std::vector<Triangle> drawnTriangles(const ObjModel& model) {
    std::vector<Triangle> triangles;
    for (const ObjPart& part : model.parts) {
        const std::vector<Vector3>& p = part.positions;
        for (std::size_t i = 0; i + 2 < part.triangleCorners(); i += 3)
            triangles.push_back({p[i], p[i + 1], p[i + 2]});
    }
    return triangles;
}
