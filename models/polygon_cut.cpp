// Cutting polygons into triangles: the outline is cleaned of repeated and non-finite corners,
// a triangle is kept as it is, a convex outline is fanned, and any other is handed to GLU's
// tessellator, whose sweep keeps holes, notches and crossings where they are.
#include "models/polygon_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using Vector2d = std::array<double, 2>;
using Vector3d = std::array<double, 3>;

Vector3d widened(const Vector3& p) {
    return {p.x, p.y, p.z};
}

Vector3d minus(const Vector3d& a, const Vector3d& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector3d crossOf(const Vector3d& u, const Vector3d& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

double dotOf(const Vector3d& a, const Vector3d& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector2d minus2(const Vector2d& a, const Vector2d& b) {
    return {a[0] - b[0], a[1] - b[1]};
}

double cross2(const Vector2d& u, const Vector2d& v) {
    return u[0] * v[1] - u[1] * v[0];
}

bool finite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool samePosition(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Computed in double from the float corners, so that only corners in one line give exactly 0.
bool hasArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3d n = crossOf(minus(widened(b), widened(a)), minus(widened(c), widened(a)));
    return n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0;
}

// The tessellator hands each vertex's data back as a pointer; a corner number is carried in
// it, one up so that corner 0 is not the null pointer GLU uses for "no vertex".
void* asData(std::uint32_t corner) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(corner) + 1);
}

std::uint32_t cornerOf(void* data) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data) - 1);
}

}  // namespace

// The tessellator's callbacks, with the cutter as their polygon data. With an edge-flag
// callback GLU gives plain triangles only, each vertex after the flag of the edge it begins.
struct PolygonCutter::Tessellation {
    static void GLAPIENTRY edgeFlag(GLboolean flag, void* cutter) {
        static_cast<PolygonCutter*>(cutter)->edge = flag;
    }

    static void GLAPIENTRY vertex(void* data, void* cutter) {
        PolygonCutter& c = *static_cast<PolygonCutter*>(cutter);
        c.pending[c.pendingCount] = cornerOf(data);
        c.pendingEdges[c.pendingCount] = c.edge;
        if (++c.pendingCount < 3) return;
        c.pendingCount = 0;
        c.addTriangle(c.pending[0], c.pending[1], c.pending[2], c.pendingEdges, true);
    }

    // Where the outline crosses itself, or meets one of its own corners again, GLU asks for a
    // vertex there. A corner already at that very position is used again, so that no new
    // point is made where none is needed.
    static void GLAPIENTRY combine(GLdouble coords[3], void* data[4], GLfloat weights[4],
                                   void** out, void* cutter) {
        PolygonCutter& c = *static_cast<PolygonCutter*>(cutter);
        AddedCutPoint point;
        point.position = {static_cast<float>(coords[0]), static_cast<float>(coords[1]),
                          static_cast<float>(coords[2])};
        for (int i = 0; i < 4; ++i) {
            if (data[i] == nullptr) continue;
            const std::uint32_t from = cornerOf(data[i]);
            if (samePosition(c.positionOf(from), point.position)) {
                *out = data[i];
                return;
            }
            point.from[i] = from;
            point.weights[i] = weights[i];
        }
        c.added.push_back(point);
        *out = asData(static_cast<std::uint32_t>(c.inputCount + c.added.size() - 1));
    }

    static void GLAPIENTRY error(GLenum, void* cutter) {
        static_cast<PolygonCutter*>(cutter)->failed = true;
    }
};

PolygonCutter::~PolygonCutter() {
    if (tessellator) gluDeleteTess(tessellator);
}

void PolygonCutter::cut(const Vector3* corners, std::size_t count) {
    triangles.clear();
    outline.clear();
    added.clear();
    input = corners;
    inputCount = count;
    keepCorners(corners, count);
    if (kept.size() < 3) return;
    if (kept.size() == 3) {
        addTriangle(kept[0], kept[1], kept[2], {GL_TRUE, GL_TRUE, GL_TRUE});
        return;
    }
    flatten();
    if (fanConvex() || fanDart()) return;
    // An outline that crosses itself very often would keep the tessellator busy for seconds
    // (a star of 257 points crosses itself 32,000 times and takes 0.2 s, one of 1,024 points
    // minutes); it is fanned as it stands.
    if (crossesItselfOften()) {
        fan(0);
        return;
    }
    tessellate();
}

const Vector3& PolygonCutter::positionOf(std::uint32_t corner) const {
    return corner < inputCount ? input[corner] : added[corner - inputCount].position;
}

// The corners that shape the outline, and Newell's normal of it: the sum over the edges of
// (a - b) x (a + b) / 2 is the area vector of a flat polygon, and of a bent one the normal of
// the plane that fits it best.
void PolygonCutter::keepCorners(const Vector3* corners, std::size_t count) {
    kept.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!finite(corners[i])) continue;
        if (!kept.empty() && samePosition(corners[kept.back()], corners[i])) continue;
        kept.push_back(static_cast<std::uint32_t>(i));
    }
    while (kept.size() > 1 && samePosition(corners[kept.back()], corners[kept.front()]))
        kept.pop_back();
    normal = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Vector3d a = widened(corners[kept[i]]);
        const Vector3d b = widened(corners[kept[(i + 1) % kept.size()]]);
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
}

// The kept corners seen along the normal's largest axis, the other two taken in the order that
// makes the outline run counter-clockwise in the plane when it runs counter-clockwise about its
// normal. An outline whose normal is 0 (a figure eight of two equal loops) is seen along the
// axis in which its corners spread least.
void PolygonCutter::flatten() {
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(normal[i]) > std::fabs(normal[axis])) axis = i;
    if (normal[axis] == 0.0) {
        Vector3d low = widened(input[kept[0]]), high = low;
        for (std::uint32_t corner : kept)
            for (int i = 0; i < 3; ++i) {
                const Vector3d p = widened(input[corner]);
                low[i] = std::min(low[i], p[i]);
                high[i] = std::max(high[i], p[i]);
            }
        for (int i = 1; i < 3; ++i)
            if (high[i] - low[i] < high[axis] - low[axis]) axis = i;
    }
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    if (normal[axis] < 0.0) std::swap(u, v);
    flat.resize(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Vector3d p = widened(input[kept[i]]);
        flat[i] = {p[u], p[v]};
    }
}

// How the outline turns at kept corner i: above 0 to the left, below 0 to the right.
double PolygonCutter::turnAt(std::size_t i) const {
    const std::size_t n = flat.size();
    const Vector2d& a = flat[(i + n - 1) % n];
    const Vector2d& b = flat[i];
    const Vector2d& c = flat[(i + 1) % n];
    return cross2(minus2(b, a), minus2(c, b));
}

// An outline that turns left at every corner and goes round once is convex: a fan from any
// corner keeps it. Going round once shows in the edges' directions along the plane's first
// axis, which change sign twice on the way round (four times for a five-pointed star, whose
// corners all turn left too). A quadrilateral is cut along its shorter diagonal, as most
// readers cut one, so that a bent one folds where it bends least.
bool PolygonCutter::fanConvex() {
    const std::size_t n = flat.size();
    int signChanges = 0;
    double firstSign = 0.0, lastSign = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(turnAt(i) > 0.0)) return false;
        const double sign = flat[(i + 1) % n][0] - flat[i][0];
        if (sign == 0.0) continue;
        if (lastSign != 0.0 && (sign > 0.0) != (lastSign > 0.0)) ++signChanges;
        if (firstSign == 0.0) firstSign = sign;
        lastSign = sign;
    }
    if ((firstSign > 0.0) != (lastSign > 0.0)) ++signChanges;
    if (signChanges > 2) return false;
    std::size_t first = 0;
    if (n == 4) {
        const Vector3d d02 = minus(widened(input[kept[2]]), widened(input[kept[0]]));
        const Vector3d d13 = minus(widened(input[kept[3]]), widened(input[kept[1]]));
        if (dotOf(d13, d13) < dotOf(d02, d02)) first = 1;
    }
    fan(first);
    return true;
}

// A quadrilateral that turns right at one corner and left at the other three is a dart: the
// diagonal from that corner lies inside it.
bool PolygonCutter::fanDart() {
    if (flat.size() != 4) return false;
    std::size_t right = 4;
    for (std::size_t i = 0; i < 4; ++i) {
        const double turn = turnAt(i);
        if (turn < 0.0 && right == 4)
            right = i;
        else if (!(turn > 0.0))
            return false;
    }
    if (right == 4) return false;
    fan(right);
    return true;
}

// Whether more than maxCrossings pairs of the outline's edges cross. The edges are swept along
// the plane's axis on which fewer pairs of them overlap (counted first, by a binary search in
// the edges sorted by where they start), so that only edges whose reach along it overlaps are
// compared. An outline whose edges overlap in more than maxComparisons pairs along both axes
// counts as crossing itself often too: either way the tessellator is spared it.
bool PolygonCutter::crossesItselfOften() {
    constexpr std::size_t maxCrossings = 4096;       // about 10 ms of the tessellator's time
    constexpr std::size_t maxComparisons = 1 << 20;  // about 5 ms
    const std::size_t n = flat.size();
    std::size_t best = maxComparisons + 1;
    int axis = 0;
    for (int a = 0; a < 2; ++a) {
        sortEdges(a);
        const std::size_t pairs = overlappingPairs(a, maxComparisons);
        if (pairs < best) {
            best = pairs;
            axis = a;
        }
    }
    if (best > maxComparisons) return true;
    sortEdges(axis);
    std::size_t crossings = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t a = edgeOrder[i];
        const double end = edgeHigh(a, axis);
        for (std::size_t j = i + 1; j < n && edgeLow(edgeOrder[j], axis) <= end; ++j)
            if (edgesCross(a, edgeOrder[j]) && ++crossings > maxCrossings) return true;
    }
    return false;
}

double PolygonCutter::edgeLow(std::size_t edge, int axis) const {
    return std::min(flat[edge][axis], flat[(edge + 1) % flat.size()][axis]);
}

double PolygonCutter::edgeHigh(std::size_t edge, int axis) const {
    return std::max(flat[edge][axis], flat[(edge + 1) % flat.size()][axis]);
}

// The edges in the order their reach along `axis` starts, with those starts in `edgeLows`.
void PolygonCutter::sortEdges(int axis) {
    const std::size_t n = flat.size();
    edgeOrder.resize(n);
    for (std::size_t i = 0; i < n; ++i) edgeOrder[i] = static_cast<std::uint32_t>(i);
    std::sort(edgeOrder.begin(), edgeOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        return edgeLow(a, axis) < edgeLow(b, axis);
    });
    edgeLows.resize(n);
    for (std::size_t i = 0; i < n; ++i) edgeLows[i] = edgeLow(edgeOrder[i], axis);
}

// How many pairs of edges overlap along `axis`, counted up to just past `most`: each edge
// overlaps the edges after it that start before it ends.
std::size_t PolygonCutter::overlappingPairs(int axis, std::size_t most) const {
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < edgeOrder.size() && pairs <= most; ++i) {
        const double end = edgeHigh(edgeOrder[i], axis);
        pairs += static_cast<std::size_t>(
            std::upper_bound(edgeLows.begin() + static_cast<std::ptrdiff_t>(i) + 1, edgeLows.end(),
                             end) -
            (edgeLows.begin() + static_cast<std::ptrdiff_t>(i) + 1));
    }
    return pairs;
}

// Whether edges a and b (each from its kept corner to the next) cross at a point inside both;
// edges that only touch, or run along each other, are left to the tessellator, which merges
// them without new points.
bool PolygonCutter::edgesCross(std::size_t a, std::size_t b) const {
    const std::size_t n = flat.size();
    const Vector2d& p = flat[a];
    const Vector2d& q = flat[(a + 1) % n];
    const Vector2d& r = flat[b];
    const Vector2d& s = flat[(b + 1) % n];
    const double d1 = cross2(minus2(q, p), minus2(r, p));
    const double d2 = cross2(minus2(q, p), minus2(s, p));
    const double d3 = cross2(minus2(s, r), minus2(p, r));
    const double d4 = cross2(minus2(s, r), minus2(q, r));
    return ((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
           ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0));
}

// Triangles (first, first + k, first + k + 1): only the first and the last of them have an
// edge back to the first corner on the outline.
void PolygonCutter::fan(std::size_t first) {
    const std::size_t n = kept.size();
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const GLboolean in = k == 1 ? GL_TRUE : GL_FALSE;
        const GLboolean out = k + 2 == n ? GL_TRUE : GL_FALSE;
        addTriangle(kept[first], kept[(first + k) % n], kept[(first + k + 1) % n],
                    {in, GL_TRUE, out});
    }
}

// The nonzero winding rule fills every part of the plane the outline goes round at all: a face
// that walks its outline several times is filled once, and a ring, whose outline goes round
// its hole the other way, keeps the hole. The normal given is the outline's own, so that the
// triangles run as the outline does. Should GLU fail (out of memory), the face is fanned, so
// that it still draws what it can.
void PolygonCutter::tessellate() {
    if (!tessellator) {
        tessellator = gluNewTess();
        if (!tessellator) {
            fan(0);
            return;
        }
        using Callback = _GLUfuncptr;
        gluTessCallback(tessellator, GLU_TESS_EDGE_FLAG_DATA,
                        reinterpret_cast<Callback>(&Tessellation::edgeFlag));
        gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA,
                        reinterpret_cast<Callback>(&Tessellation::vertex));
        gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA,
                        reinterpret_cast<Callback>(&Tessellation::combine));
        gluTessCallback(tessellator, GLU_TESS_ERROR_DATA,
                        reinterpret_cast<Callback>(&Tessellation::error));
        gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    }
    coordinates.resize(3 * kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Vector3& p = input[kept[i]];
        coordinates[3 * i] = p.x;
        coordinates[3 * i + 1] = p.y;
        coordinates[3 * i + 2] = p.z;
    }
    failed = false;
    pendingCount = 0;
    edge = GL_TRUE;
    gluTessNormal(tessellator, normal[0], normal[1], normal[2]);
    gluTessBeginPolygon(tessellator, this);
    gluTessBeginContour(tessellator);
    for (std::size_t i = 0; i < kept.size(); ++i)
        gluTessVertex(tessellator, &coordinates[3 * i], asData(kept[i]));
    gluTessEndContour(tessellator);
    gluTessEndPolygon(tessellator);
    if (failed) {
        triangles.clear();
        outline.clear();
        added.clear();
        fan(0);
        return;
    }
    // An outline that goes forth and back along itself bounds nothing: its triangles, if any,
    // have no area, and the face draws nothing.
    bool area = false;
    for (std::size_t i = 0; !area && i < triangles.size(); i += 3)
        area = hasArea(positionOf(triangles[i]), positionOf(triangles[i + 1]),
                       positionOf(triangles[i + 2]));
    if (!area) {
        triangles.clear();
        outline.clear();
    }
}

// A triangle of no area draws nothing and is dropped, but for one of the tessellator's that
// carries an edge of the outline: where three corners of the outline stand in one line, the
// tessellator may join them in such a triangle, whose edges are then drawn in wireframe and
// meet the neighbouring faces' edges, as the corners' own face would.
void PolygonCutter::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                const std::array<GLboolean, 3>& edges, bool keepOutline) {
    const bool onOutline = edges[0] == GL_TRUE || edges[1] == GL_TRUE || edges[2] == GL_TRUE;
    if (!hasArea(positionOf(a), positionOf(b), positionOf(c)) && !(keepOutline && onOutline))
        return;
    triangles.insert(triangles.end(), {a, b, c});
    outline.insert(outline.end(), edges.begin(), edges.end());
}
