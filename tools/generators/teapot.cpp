// Tessellation of the teapot's patches. Points are evaluated in double precision and welded
// by position, so neighbouring patches, which share their border control points (sometimes
// in reverse order), meet in shared vertices and the smoothed normals run across the seams.
// The patch data does not orient all patches alike (the bottom runs the other way round), so
// the triangles are first made consistent across every shared edge, and then each connected
// piece (body, lid, handle, spout) is turned so that its faces look away from the patches'
// insides.
#include "tools/generators/teapot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>

#include "tools/writers/file_bytes.h"

namespace {

struct Point {
    double x = 0;
    double y = 0;
    double z = 0;
};

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator*(Point a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point cross(Point a, Point b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Whitespace-separated numbers, read without regard to the locale.
class NumberReader {
  public:
    explicit NumberReader(const std::vector<std::uint8_t>& bytes)
        : text(bytes.begin(), bytes.end()) {}

    template <typename T>
    bool next(T& value) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (result.ec != std::errc()) return false;
        at = static_cast<std::size_t>(result.ptr - text.data());
        return true;
    }

  private:
    std::string text;
    std::size_t at = 0;
};

std::array<double, 4> bernstein(double t) {
    double s = 1.0 - t;
    return {s * s * s, 3.0 * t * s * s, 3.0 * t * t * s, t * t * t};
}

Point evaluate(const BezierPatch& patch, double u, double v) {
    std::array<double, 4> bu = bernstein(u);
    std::array<double, 4> bv = bernstein(v);
    Point p;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const Vector3& c = patch.points[row * 4 + column];
            p = p + Point{c.x, c.y, c.z} * (bu[row] * bv[column]);
        }
    return p;
}

// Vertices by position: a point within `tolerance` of one already stored gets its index.
class Welder {
  public:
    int indexOf(Point p) {
        Key key = keyOf(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto found = cells.find(
                        {std::get<0>(key) + dx, std::get<1>(key) + dy, std::get<2>(key) + dz});
                    if (found == cells.end()) continue;
                    const Point& q = points[found->second];
                    if (std::abs(p.x - q.x) < tolerance && std::abs(p.y - q.y) < tolerance &&
                        std::abs(p.z - q.z) < tolerance)
                        return found->second;
                }
        int index = static_cast<int>(points.size());
        points.push_back(p);
        cells.emplace(key, index);
        return index;
    }

    std::vector<Point> points;

  private:
    using Key = std::tuple<long long, long long, long long>;
    static constexpr double tolerance = 1e-6;
    static Key keyOf(Point p) {
        return {std::llround(p.x / tolerance), std::llround(p.y / tolerance),
                std::llround(p.z / tolerance)};
    }
    std::map<Key, int> cells;
};

struct Triangle {
    std::array<int, 3> corners;
    int patch;
};

using Edge = std::pair<int, int>;  // smaller index first

Edge edgeOf(int a, int b) {
    return {std::min(a, b), std::max(a, b)};
}

bool runsForward(const Triangle& t, int a, int b) {
    for (int k = 0; k < 3; ++k)
        if (t.corners[k] == a && t.corners[(k + 1) % 3] == b) return true;
    return false;
}

void flip(Triangle& t) {
    std::swap(t.corners[1], t.corners[2]);
}

// Turns triangles so that each pair sharing an edge runs along it in opposite directions;
// returns each triangle's connected piece.
std::vector<int> orientConsistently(std::vector<Triangle>& triangles) {
    std::map<Edge, std::vector<int>> byEdge;
    for (int i = 0; i < static_cast<int>(triangles.size()); ++i)
        for (int k = 0; k < 3; ++k)
            byEdge[edgeOf(triangles[i].corners[k], triangles[i].corners[(k + 1) % 3])].push_back(i);

    std::vector<int> piece(triangles.size(), -1);
    int pieces = 0;
    for (int start = 0; start < static_cast<int>(triangles.size()); ++start) {
        if (piece[start] >= 0) continue;
        piece[start] = pieces;
        std::deque<int> queue{start};
        while (!queue.empty()) {
            const Triangle& t = triangles[queue.front()];
            queue.pop_front();
            for (int k = 0; k < 3; ++k) {
                int a = t.corners[k];
                int b = t.corners[(k + 1) % 3];
                for (int other : byEdge[edgeOf(a, b)]) {
                    if (piece[other] >= 0) continue;
                    if (runsForward(triangles[other], a, b)) flip(triangles[other]);
                    piece[other] = pieces;
                    queue.push_back(other);
                }
            }
        }
        ++pieces;
    }
    return piece;
}

// A vertex where pieces merely touch (a corner of the handle lies on the body) is welded like
// any other; it gets one copy per fan of triangles around it, so that each piece keeps its own
// normal there.
void splitTouchingVertices(std::vector<Triangle>& triangles, std::vector<Point>& points) {
    std::vector<std::vector<int>> around(points.size());
    for (int i = 0; i < static_cast<int>(triangles.size()); ++i)
        for (int corner : triangles[i].corners) around[corner].push_back(i);
    const int originalCount = static_cast<int>(points.size());
    for (int vertex = 0; vertex < originalCount; ++vertex) {
        const std::vector<int>& fan = around[vertex];
        // Triangles around the vertex that share an edge out of it belong to one fan.
        std::vector<int> fanOf(fan.size(), -1);
        int fans = 0;
        for (std::size_t first = 0; first < fan.size(); ++first) {
            if (fanOf[first] >= 0) continue;
            fanOf[first] = fans;
            std::deque<std::size_t> queue{first};
            while (!queue.empty()) {
                const Triangle& t = triangles[fan[queue.front()]];
                queue.pop_front();
                for (std::size_t other = 0; other < fan.size(); ++other) {
                    if (fanOf[other] >= 0) continue;
                    const auto& c = triangles[fan[other]].corners;
                    bool sharesEdge = false;
                    for (int w : t.corners)
                        if (w != vertex && std::find(c.begin(), c.end(), w) != c.end())
                            sharesEdge = true;
                    if (!sharesEdge) continue;
                    fanOf[other] = fans;
                    queue.push_back(other);
                }
            }
            ++fans;
        }
        for (int extra = 1; extra < fans; ++extra) {
            int copy = static_cast<int>(points.size());
            points.push_back(points[vertex]);
            for (std::size_t k = 0; k < fan.size(); ++k)
                if (fanOf[k] == extra)
                    for (int& corner : triangles[fan[k]].corners)
                        if (corner == vertex) corner = copy;
        }
    }
}

}  // namespace

std::optional<std::vector<BezierPatch>> readBezierPatches(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFileBytes(path);
    if (bytes.empty()) return std::nullopt;
    NumberReader reader(bytes);
    int count = 0;
    if (!reader.next(count) || count <= 0) return std::nullopt;
    std::vector<BezierPatch> patches(static_cast<std::size_t>(count));
    for (BezierPatch& patch : patches) {
        int degreeU = 0;
        int degreeV = 0;
        if (!reader.next(degreeU) || !reader.next(degreeV) || degreeU != 3 || degreeV != 3)
            return std::nullopt;
        for (Vector3& p : patch.points)
            if (!reader.next(p.x) || !reader.next(p.y) || !reader.next(p.z)) return std::nullopt;
    }
    return patches;
}

TriangleMesh tessellateTeapot(const std::vector<BezierPatch>& patches, int steps) {
    Welder welder;
    std::vector<Triangle> triangles;
    // Per patch, the middle of its four borders' midpoints: a point inside the patch's bulge,
    // from which its outside is seen.
    std::vector<Point> insides;
    for (int p = 0; p < static_cast<int>(patches.size()); ++p) {
        std::vector<int> grid;
        for (int i = 0; i <= steps; ++i)
            for (int j = 0; j <= steps; ++j)
                grid.push_back(welder.indexOf(evaluate(patches[p], static_cast<double>(i) / steps,
                                                       static_cast<double>(j) / steps)));
        auto at = [&](int i, int j) { return grid[i * (steps + 1) + j]; };
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < steps; ++j) {
                std::array<int, 3> first = {at(i, j), at(i + 1, j), at(i + 1, j + 1)};
                std::array<int, 3> second = {at(i, j), at(i + 1, j + 1), at(i, j + 1)};
                for (const auto& c : {first, second})
                    if (c[0] != c[1] && c[1] != c[2] && c[0] != c[2]) triangles.push_back({c, p});
            }
        const BezierPatch& patch = patches[p];
        insides.push_back((evaluate(patch, 0.5, 0) + evaluate(patch, 0.5, 1) +
                           evaluate(patch, 0, 0.5) + evaluate(patch, 1, 0.5)) *
                          0.25);
    }

    std::vector<Point> points = welder.points;
    splitTouchingVertices(triangles, points);
    std::vector<int> piece = orientConsistently(triangles);
    std::map<int, double> outwardness;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const auto& c = triangles[i].corners;
        Point normal = cross(points[c[1]] - points[c[0]], points[c[2]] - points[c[0]]);
        Point centre = (points[c[0]] + points[c[1]] + points[c[2]]) * (1.0 / 3.0);
        outwardness[piece[i]] += dot(normal, centre - insides[triangles[i].patch]);
    }
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (outwardness[piece[i]] < 0) flip(triangles[i]);

    // The patches stand on z = 0 with z up; the models' up is y. Turning the data a quarter
    // turn about x, (x, y, z) -> (x, z, -y), keeps it right-handed, so no face turns inside out.
    std::vector<Point> turned;
    for (const Point& p : points) turned.push_back({p.x, p.z, -p.y});
    Point low = turned[0];
    Point high = turned[0];
    for (const Point& p : turned) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    Point middle = (low + high) * 0.5;
    double reach = 0;
    for (const Point& p : turned) reach = std::max(reach, std::sqrt(dot(p - middle, p - middle)));
    constexpr double slotReach = 3.0;  // the farthest point from the origin, in model units
    double scale = slotReach / reach;

    TriangleMesh mesh;
    for (const Point& p : turned) {
        Point q = (p - middle) * scale;
        mesh.vertices.push_back(
            {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)});
        // Projected from the front: the same point has the same coordinates from whichever
        // patch it is reached, so the texture has no seam.
        mesh.texCoords.push_back({static_cast<float>((p.x - low.x) / (high.x - low.x)),
                                  static_cast<float>((p.y - low.y) / (high.y - low.y))});
    }
    for (const Triangle& t : triangles)
        mesh.faces.push_back({static_cast<std::uint16_t>(t.corners[0]),
                              static_cast<std::uint16_t>(t.corners[1]),
                              static_cast<std::uint16_t>(t.corners[2])});
    return mesh;
}
