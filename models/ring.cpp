// The procedural ring: the surface is worked out ring by ring, holding three rings of points,
// two of face normals and two of vertex normals at a time, into quads that are then drawn from
// arrays.
#include "models/ring.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/vector_math.h"
#include "models/shape_arrays.h"

namespace {

constexpr float twoPi = 6.2831855f;

int previous(int j, int segments) {
    return j == 0 ? segments - 1 : j - 1;
}

// The working storage of the ring's making, and the quads it made: the corners in drawing
// order with their normals and texture coordinates. It is kept between calls: the quads are
// made on the first call with a ring and segment count and sent again from the arrays while
// the counts stay, so a frame allocates nothing; GL_QUADS draws of them give exactly the quads
// the corners would give one by one.
struct RingStorage {
    std::vector<float> s;                        // s(j) = 1 - j / segments
    std::array<std::vector<Vector3>, 3> points;  // three point rings, used in rotation
    std::array<std::vector<Vector3>, 2> faceNormals;
    std::array<std::vector<Vector3>, 2> vertexNormals;
    int rings = 0;  // the counts the quads below were made for; 0 while none were made
    int segments = 0;
    ShapeArrays quads;

    void prepare(int segments) {
        s.resize(segments);
        for (auto& ring : points) ring.resize(segments);
        for (auto& ring : faceNormals) ring.resize(segments);
        for (auto& ring : vertexNormals) ring.resize(segments);
    }
};

RingStorage storage;

void fillRing(std::vector<Vector3>& ring, int l, int rings, int segments) {
    for (int j = 0; j < segments; ++j) ring[j] = ringPoint(l, j, rings, segments);
}

void addCorner(const Vector3& point, const Vector3& normal, float s, float t) {
    storage.quads.add(point, normal, s, t);
}

// The band between ring a and ring b = a + 1 as `segments` quads, each running
// counter-clockwise around its outward face normal; the last one closes the ring from segment
// segments - 1 back to segment 0, which takes s = 0 there.
void addBand(const std::vector<Vector3>& pointsA, const std::vector<Vector3>& normalsA, float tA,
             const std::vector<Vector3>& pointsB, const std::vector<Vector3>& normalsB, float tB,
             const std::vector<float>& s) {
    int segments = static_cast<int>(s.size());
    for (int j = 0; j + 1 < segments; ++j) {
        addCorner(pointsA[j + 1], normalsA[j + 1], s[j + 1], tA);
        addCorner(pointsB[j + 1], normalsB[j + 1], s[j + 1], tB);
        addCorner(pointsB[j], normalsB[j], s[j], tB);
        addCorner(pointsA[j], normalsA[j], s[j], tA);
    }
    int last = segments - 1;
    addCorner(pointsA[0], normalsA[0], 0.0f, tA);
    addCorner(pointsB[0], normalsB[0], 0.0f, tB);
    addCorner(pointsB[last], normalsB[last], s[last], tB);
    addCorner(pointsA[last], normalsA[last], s[last], tA);
}

}  // namespace

Vector3 ringPoint(int ring, int segment, int rings, int segments) {
    float u = twoPi * static_cast<float>(ring) / static_cast<float>(rings);
    float v = twoPi * static_cast<float>(segment) / static_cast<float>(segments);
    float r = 2.0f + std::sin(u);
    float cosV = std::cos(v);
    float sinV = std::sin(v);
    return {-std::cos(u), r * cosV - sinV, r * sinV + cosV};
}

void ringFaceNormals(std::span<const Vector3> edgeRing, std::span<const Vector3> lower,
                     std::span<const Vector3> upper, std::span<Vector3> normals) {
    int segments = static_cast<int>(normals.size());
    for (int j = 0; j < segments; ++j) {
        int next = j + 1 == segments ? 0 : j + 1;
        Vector3 n = cross(edgeRing[next] - edgeRing[j], upper[j] - lower[j]);
        float size = length(n);
        if (size > 0.0f) n = n / size;
        normals[j] = n;
    }
}

void ringInteriorNormals(std::span<const Vector3> below, std::span<const Vector3> above,
                         std::span<Vector3> normals) {
    int segments = static_cast<int>(normals.size());
    for (int j = 0; j < segments; ++j) {
        int p = previous(j, segments);
        normals[j] = (below[p] + below[j] + above[p] + above[j]) * 0.25f;
    }
}

void ringEndNormals(std::span<const Vector3> gap, std::span<Vector3> normals) {
    // (0, 0, -1) stands in for the gap that the first and the last ring lack.
    constexpr float third = 1.0f / 3.0f;
    int segments = static_cast<int>(normals.size());
    for (int j = 0; j < segments; ++j) {
        int p = previous(j, segments);
        normals[j] = {(gap[p].x + gap[j].x) * third, (gap[p].y + gap[j].y) * third,
                      (gap[p].z + gap[j].z - 1.0f) * third};
    }
}

namespace {

// Makes the quads of the ring into the storage's arrays, band after band.
void buildRing(int rings, int segments) {
    RingStorage& w = storage;  // kept between calls, see RingStorage
    w.prepare(segments);
    w.rings = rings;
    w.segments = segments;
    w.quads.clear();
    for (int j = 0; j < segments; ++j)
        w.s[j] = 1.0f - static_cast<float>(j) / static_cast<float>(segments);
    auto t = [rings](int l) { return 1.0f - static_cast<float>(l) / static_cast<float>(rings); };

    // The names say which ring each buffer holds at the moment; they rotate as rings are added.
    std::vector<Vector3>* ringA = &w.points[0];
    std::vector<Vector3>* ringB = &w.points[1];
    std::vector<Vector3>* ringC = &w.points[2];
    std::vector<Vector3>* gapBelow = &w.faceNormals[0];  // gap a -> a + 1
    std::vector<Vector3>* gapAbove = &w.faceNormals[1];  // gap a + 1 -> a + 2
    std::vector<Vector3>* normalsA = &w.vertexNormals[0];
    std::vector<Vector3>* normalsB = &w.vertexNormals[1];

    fillRing(*ringA, 0, rings, segments);
    fillRing(*ringB, 1, rings, segments);
    fillRing(*ringC, 2, rings, segments);
    // The first gap takes its edges from ring 1, every later gap a -> a + 1 from ring a.
    ringFaceNormals(*ringB, *ringA, *ringB, *gapBelow);
    ringFaceNormals(*ringB, *ringB, *ringC, *gapAbove);
    ringEndNormals(*gapBelow, *normalsA);
    ringInteriorNormals(*gapBelow, *gapAbove, *normalsB);

    addBand(*ringA, *normalsA, t(0), *ringB, *normalsB, t(1), w.s);
    for (int a = 1; a <= rings - 2; ++a) {
        // Ring a - 1 is done with: its buffers take ring a + 2 and the normals of ring a + 1.
        std::swap(ringA, ringB);
        std::swap(ringB, ringC);
        std::swap(gapBelow, gapAbove);
        std::swap(normalsA, normalsB);
        fillRing(*ringC, a + 2, rings, segments);
        ringFaceNormals(*ringB, *ringB, *ringC, *gapAbove);
        ringInteriorNormals(*gapBelow, *gapAbove, *normalsB);
        addBand(*ringA, *normalsA, t(a), *ringB, *normalsB, t(a + 1), w.s);
    }
    // The last ring, `rings`, is in ringC, and its only gap is gapAbove.
    std::swap(normalsA, normalsB);
    ringEndNormals(*gapAbove, *normalsB);
    addBand(*ringB, *normalsA, t(rings - 1), *ringC, *normalsB, t(rings), w.s);
}

}  // namespace

void drawRing(int rings, int segments) {
    // Fewer than two rings or than one segment is no surface: nothing is drawn.
    if (rings < 2 || segments < 1) return;
    RingStorage& w = storage;
    if (w.rings != rings || w.segments != segments) buildRing(rings, segments);
    w.quads.draw(
        [&] { glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(w.quads.positions.size())); });
}
