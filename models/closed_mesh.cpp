// Closedness of a triangle mesh: its corners joined by position through a hash table, then
// every edge looked for with its reverse among the edges of its lower corner, in time that
// grows with the number of triangles.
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
// of floats has it. A big model's table is far larger than the processor's caches, and each
// position lands at a place of its own in it; but a mesh names the same position again soon
// after (the triangles around a corner come close together in a file), so a small table in
// front of it, which the caches hold, keeps the numbers met last and answers most look-ups.
class PositionNumbers {
  public:
    explicit PositionNumbers(std::size_t expected) : slots(tableSizeFor(expected)) {}

    std::uint32_t numberOf(const Vector3& p) {
        const Bits bits = bitsOf(p);
        const std::uint64_t hash = hashOf(bits);
        Slot& recent = recentSlots[hash % recentSlots.size()];
        if (recent.number != 0 && same(recent.bits, bits)) return recent.number;
        const std::size_t at = place(bits, hash);
        if (slots[at].number == 0) {
            slots[at] = {bits, ++count};
            recent = slots[at];
            if (2 * count > slots.size()) grow();
            return recent.number;
        }
        recent = slots[at];
        return recent.number;
    }
    std::uint32_t numbers() const { return count; }
    // Asks the memory for the slot where the search for `p` begins, so that it is at hand when
    // numberOf looks a little later: the waits for the big table's slots overlap.
    void prefetch(const Vector3& p) const {
        __builtin_prefetch(&slots[hashOf(bitsOf(p)) & (slots.size() - 1)]);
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
    static bool same(const Bits& a, const Bits& b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
    static std::uint64_t hashOf(const Bits& bits) {
        return mixed((std::uint64_t{bits[0]} << 32 | bits[1]) ^ mixed(bits[2]));
    }
    // The slot holding `bits`, or the empty one where they would go.
    std::size_t place(const Bits& bits, std::uint64_t hash) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask)
            if (slots[at].number == 0 || same(slots[at].bits, bits)) return at;
    }
    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& slot : old)
            if (slot.number != 0) slots[place(slot.bits, hashOf(slot.bits))] = slot;
    }

    std::vector<Slot> slots;
    std::uint32_t count = 0;
    // 256 KB: the positions met last, one a slot, the slot chosen by the hash.
    std::vector<Slot> recentSlots = std::vector<Slot>(16384);
};

// Corner numbers must fit in 31 bits; a mesh of more triangles than this is far beyond any
// model's memory budget, and is taken for open, which culls nothing.
constexpr std::size_t mostTriangles = std::size_t{1} << 29;

// Whether every edge of the numbered triangles (three corner numbers each, from 1; the
// triangles without area left out) is met exactly once each way. Each edge is filed under its
// lower corner, with its higher corner and its direction, in one array of all edges grouped by
// lower corner (counted first, then filled); then each corner's few edges are sorted and
// looked at. The array and the counts take less memory than a hash table of the edges, and
// the corners' numbers, given in the order the triangles meet them, keep its writes close
// together.
bool everyEdgeMetOnceEachWay(const std::vector<std::uint32_t>& corners, std::uint32_t numbers) {
    // The passes over a big model's edges take a few tenths of a second: the load keeps
    // answering a close request meanwhile.
    constexpr std::size_t edgesPerProgressReport = 3 << 16;
    std::vector<std::uint32_t> start(std::size_t{numbers} + 2, 0);
    auto forEachEdge = [&](auto visit) {
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
            if (i > 0 && i % edgesPerProgressReport == 0) reportLoadProgress();
            for (int k = 0; k < 3; ++k) visit(corners[i + k], corners[i + (k + 1) % 3]);
        }
    };
    forEachEdge([&](std::uint32_t from, std::uint32_t to) { ++start[std::min(from, to) + 1]; });
    for (std::size_t n = 1; n < start.size(); ++n) start[n] += start[n - 1];
    // The higher corner's number, and in the lowest bit whether the edge runs down to the
    // lower one.
    std::vector<std::uint32_t> edges(corners.size());
    std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
    forEachEdge([&](std::uint32_t from, std::uint32_t to) {
        edges[filled[std::min(from, to)]++] = std::max(from, to) << 1 | (from > to ? 1 : 0);
    });
    for (std::size_t n = 1; n + 1 < start.size(); ++n) {
        if (n % edgesPerProgressReport == 0) reportLoadProgress();
        auto first = edges.begin() + start[n], last = edges.begin() + start[n + 1];
        if ((last - first) % 2 != 0) return false;
        std::sort(first, last);
        // Each edge twice, once each way: its two entries differ in their lowest bit only.
        for (auto e = first; e != last; e += 2)
            if (e[0] != (e[1] & ~1u) || e[1] != (e[0] | 1u)) return false;
    }
    return true;
}

// Six times the volume of the tetrahedron the triangle makes with the origin, with the sign
// its order gives.
double signedVolume(const Triangle& t) {
    const double ax = t[0].x, ay = t[0].y, az = t[0].z;
    const double bx = t[1].x, by = t[1].y, bz = t[1].z;
    const double cx = t[2].x, cy = t[2].y, cz = t[2].z;
    return ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
}

}  // namespace

bool isClosedSurface(const std::vector<Triangle>& triangles) {
    if (triangles.size() > mostTriangles) return false;
    // A position that is not a finite number joins no other.
    for (const Triangle& t : triangles)
        for (const Vector3& p : t)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    // A closed surface has about half as many positions as triangles; the table grows where a
    // model shares fewer.
    PositionNumbers numbers(triangles.size() / 2);
    std::vector<std::uint32_t> corners;
    corners.reserve(3 * triangles.size());
    // A big model takes a second here: the load keeps answering a close request meanwhile.
    constexpr std::size_t trianglesPerProgressReport = 32768;
    constexpr std::size_t trianglesAhead = 8;  // prefetched
    std::size_t sinceReport = 0;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (++sinceReport == trianglesPerProgressReport) {
            sinceReport = 0;
            reportLoadProgress();
        }
        if (i + trianglesAhead < triangles.size())
            for (const Vector3& p : triangles[i + trianglesAhead]) numbers.prefetch(p);
        const Triangle& t = triangles[i];
        const std::uint32_t a = numbers.numberOf(t[0]);
        const std::uint32_t b = numbers.numberOf(t[1]);
        const std::uint32_t c = numbers.numberOf(t[2]);
        if (a == b || b == c || c == a) continue;  // no area, and no edges of its own
        corners.insert(corners.end(), {a, b, c});
    }
    return !corners.empty() && everyEdgeMetOnceEachWay(corners, numbers.numbers());
}

bool isClosedSurface(const std::vector<Vector3>& positions, std::vector<std::uint32_t> corners) {
    const std::size_t triangles = corners.size() / 3;
    if (triangles > mostTriangles) return false;
    // Each position is numbered once, in the order the corners first name it; equal positions
    // under different indices get one number, as the triangles' own corners would. The
    // positions to number are listed first, so that their slots can be asked for ahead.
    constexpr std::uint32_t unnumbered = 0;
    constexpr std::uint32_t listed = 1;  // until its number is known
    std::vector<std::uint32_t> numberOfIndex(positions.size(), unnumbered);
    std::vector<std::uint32_t> firstNamed;
    for (std::uint32_t index : corners) {
        if (index >= positions.size()) return false;
        if (numberOfIndex[index] != unnumbered) continue;
        numberOfIndex[index] = listed;
        firstNamed.push_back(index);
    }
    PositionNumbers numbers(firstNamed.size());
    constexpr std::size_t positionsAhead = 16;  // prefetched
    constexpr std::size_t positionsPerProgressReport = 65536;
    for (std::size_t i = 0; i < firstNamed.size(); ++i) {
        if (i > 0 && i % positionsPerProgressReport == 0) reportLoadProgress();
        if (i + positionsAhead < firstNamed.size())
            numbers.prefetch(positions[firstNamed[i + positionsAhead]]);
        const Vector3& p = positions[firstNamed[i]];
        // A position that is not a finite number joins no other.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        numberOfIndex[firstNamed[i]] = numbers.numberOf(p);
    }
    std::size_t kept = 0;
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t n[3] = {numberOfIndex[corners[3 * t]],
                                    numberOfIndex[corners[3 * t + 1]],
                                    numberOfIndex[corners[3 * t + 2]]};
        if (n[0] == n[1] || n[1] == n[2] || n[2] == n[0]) continue;  // no area, no edges
        for (int k = 0; k < 3; ++k) corners[kept++] = n[k];
    }
    corners.resize(kept);
    return !corners.empty() && everyEdgeMetOnceEachWay(corners, numbers.numbers());
}

// The sum over the triangles of the volumes of the tetrahedra they make with the origin, six
// times over: for a closed surface the volume it encloses, whatever the origin, positive when
// its triangles run counter-clockwise seen from outside. Summed in double, so that a fine mesh
// far from the origin keeps its sign.
bool facesLookInward(const std::vector<Triangle>& triangles) {
    double volume = 0.0;
    for (const Triangle& t : triangles) volume += signedVolume(t);
    return volume < 0.0;
}

SurfaceShape surfaceShapeOf(const std::vector<Triangle>& triangles) {
    SurfaceShape shape;
    shape.closed = isClosedSurface(triangles);
    shape.facesInward = shape.closed && facesLookInward(triangles);
    return shape;
}

// Each array is made at its size at once: a big model's would otherwise be copied as it grows,
// and take up to twice its room.
std::vector<Triangle> drawnTriangles(const DxfModel& model) {
    std::vector<Triangle> triangles;
    std::size_t count = 0;
    for (const DxfLayer& layer : model.layers) count += layer.drawIndices.size() / 3;
    triangles.reserve(count);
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
    std::size_t count = 0;
    for (const MeshObject& object : model.objects) count += object.faces.size();
    triangles.reserve(count);
    for (const MeshObject& object : model.objects) {
        for (const MeshFace& face : object.faces) {
            const auto& i = face.indices;
            triangles.push_back(
                {object.vertices[i[0]], object.vertices[i[1]], object.vertices[i[2]]});
        }
    }
    return triangles;
}

// The same sum as over the model's drawn triangles, in the same order, without making them.
bool facesLookInward(const ObjModel& model) {
    double volume = 0.0;
    for (const ObjPart& part : model.parts) {
        const std::vector<Vector3>& p = part.positions;
        for (std::size_t i = 0; i + 2 < part.triangleCorners(); i += 3)
            volume += signedVolume({p[i], p[i + 1], p[i + 2]});
    }
    return volume < 0.0;
}

std::vector<Triangle> drawnTriangles(const ObjModel& model) {
    std::vector<Triangle> triangles;
    triangles.reserve(model.triangleCount());
    for (const ObjPart& part : model.parts) {
        const std::vector<Vector3>& p = part.positions;
        for (std::size_t i = 0; i + 2 < part.triangleCorners(); i += 3)
            triangles.push_back({p[i], p[i + 1], p[i + 2]});
    }
    return triangles;
}
