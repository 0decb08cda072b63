// Closedness of a triangle mesh: its corners joined by position, then every edge looked up
// with its reverse, both through hash tables, in time that grows with the number of triangles.
#include "models/closed_mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/load_progress.h"
#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "models/obj_model.h"

namespace {

// Mixes the bits of a key so that neighbouring keys fall far apart in a table.
std::uint64_t mixed(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    return key ^ (key >> 33);
}

std::size_t tableSizeFor(std::size_t entries) {
    return std::bit_ceil(std::max<std::size_t>(16, 2 * entries));
}

// One number for every distinct position, the same for every corner at it: an open-addressed
// table that doubles once it is half full. Zero of either sign is one position, as equality
// of floats has it.
class PositionNumbers {
  public:
    explicit PositionNumbers(std::size_t expected) : slots(tableSizeFor(expected)) {}

    std::uint32_t numberOf(const Vector3& p) {
        const Bits bits = bitsOf(p);
        const std::size_t at = place(bits);
        if (slots[at].number != 0) return slots[at].number;
        slots[at] = {bits, ++count};
        const std::uint32_t number = count;
        if (2 * count > slots.size()) grow();
        return number;
    }

  private:
    using Bits = std::array<std::uint32_t, 3>;
    struct Slot {
        Bits bits{};
        std::uint32_t number = 0;  // 0: empty; the numbers start at 1
    };

    static Bits bitsOf(const Vector3& p) {
        Bits bits{};
        const float values[3] = {p.x == 0.0f ? 0.0f : p.x, p.y == 0.0f ? 0.0f : p.y,
                                 p.z == 0.0f ? 0.0f : p.z};
        std::memcpy(bits.data(), values, sizeof values);
        return bits;
    }
    // The slot holding `bits`, or the empty one where they would go.
    std::size_t place(const Bits& bits) const {
        const std::uint64_t key = (std::uint64_t{bits[0]} << 32 | bits[1]) ^ mixed(bits[2]);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = mixed(key) & mask;; at = (at + 1) & mask)
            if (slots[at].number == 0 || slots[at].bits == bits) return at;
    }
    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& slot : old)
            if (slot.number != 0) slots[place(slot.bits)] = slot;
    }

    std::vector<Slot> slots;
    std::uint32_t count = 0;
};

// The edges met so far, each by its two corner numbers without direction, with the directions
// it has been met in: a closed surface meets every edge once each way. A slot is one 64-bit
// word, the lower number in its top 31 bits, the higher one below it, and the two directions in
// its lowest two bits, so that the table takes half the memory of a key and a flag apart.
class EdgeDirections {
  public:
    explicit EdgeDirections(std::size_t expected) : slots(tableSizeFor(expected)) {}

    // False when the edge has been met in this direction before.
    bool meet(std::uint32_t from, std::uint32_t to) {
        const bool upwards = from < to;
        const std::uint64_t key = upwards ? (std::uint64_t{from} << 33 | std::uint64_t{to} << 2)
                                          : (std::uint64_t{to} << 33 | std::uint64_t{from} << 2);
        const std::uint64_t direction = upwards ? 1 : 2;
        const std::size_t at = place(key);
        if (slots[at] == 0) {
            slots[at] = key | direction;
            if (2 * ++count > slots.size()) grow();
            return true;
        }
        if (slots[at] & direction) return false;
        slots[at] |= direction;
        return true;
    }
    bool everyEdgeMetBothWays() const {
        for (std::uint64_t slot : slots)
            if (slot != 0 && (slot & 3) != 3) return false;
        return true;
    }

  private:
    static constexpr std::uint64_t keyBits = ~std::uint64_t{3};

    std::size_t place(std::uint64_t key) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = mixed(key) & mask;; at = (at + 1) & mask)
            if (slots[at] == 0 || (slots[at] & keyBits) == key) return at;
    }
    void grow() {
        std::vector<std::uint64_t> old(slots.size() * 2);
        old.swap(slots);
        for (std::uint64_t slot : old)
            if (slot != 0) slots[place(slot & keyBits)] = slot;
    }

    std::vector<std::uint64_t> slots;  // 0: empty
    std::size_t count = 0;
};

// Corner numbers must fit in 31 bits; a mesh of more triangles than this is far beyond any
// model's memory budget, and is taken for open, which culls nothing.
constexpr std::size_t mostTriangles = std::size_t{1} << 29;

}  // namespace

bool isClosedSurface(const std::vector<Triangle>& triangles) {
    if (triangles.size() > mostTriangles) return false;
    // A position that is not a finite number joins no other.
    for (const Triangle& t : triangles)
        for (const Vector3& p : t)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    // A closed surface has about half as many positions as triangles, and 1.5 edges a
    // triangle; the tables grow where a model shares fewer.
    PositionNumbers numbers(triangles.size() / 2);
    EdgeDirections edges(triangles.size() * 3 / 2);
    bool anyEdge = false;
    // A big model takes a second here: the load keeps answering a close request meanwhile.
    constexpr std::size_t trianglesPerProgressReport = 16384;
    std::size_t sinceReport = 0;
    for (const Triangle& t : triangles) {
        if (++sinceReport == trianglesPerProgressReport) {
            sinceReport = 0;
            reportLoadProgress();
        }
        const std::uint32_t a = numbers.numberOf(t[0]);
        const std::uint32_t b = numbers.numberOf(t[1]);
        const std::uint32_t c = numbers.numberOf(t[2]);
        if (a == b || b == c || c == a) continue;  // no area, and no edges of its own
        anyEdge = true;
        // The same edge twice in one direction: more than two triangles meet there, or two
        // that face the same way.
        if (!edges.meet(a, b) || !edges.meet(b, c) || !edges.meet(c, a)) return false;
    }
    return anyEdge && edges.everyEdgeMetBothWays();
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
