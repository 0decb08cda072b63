// Cutting polygons into triangles: the triangles cover what the outline goes round, once, and
// nothing else; they run the way the outline runs; the edges flagged as the outline's are the
// outline's own edges; repeated and non-finite corners are left out; and outlines that cross
// themselves too often are still drawn, fanned, within a bounded time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "models/polygon_cut.h"

namespace {

using Outline = std::vector<Vector3>;

// A ring of `segments` corners round each circle, written as one face: the outer circle
// counter-clockwise from angle 0 back to it, then the inner circle clockwise, joined by the
// slit at angle 0, as exporters write a face with a hole.
Outline ring(int segments, float outer, float inner) {
    Outline corners;
    for (int i = 0; i <= segments; ++i) {
        const double a = 2 * M_PI * i / segments;
        corners.push_back({outer * float(std::cos(a)), outer * float(std::sin(a)), 0});
    }
    for (int i = 0; i <= segments; ++i) {
        const double a = -2 * M_PI * i / segments;
        corners.push_back({inner * float(std::cos(a)), inner * float(std::sin(a)), 0});
    }
    return corners;
}

Outline flat(const std::vector<std::pair<float, float>>& points) {
    Outline corners;
    for (const auto& [x, y] : points) corners.push_back({x, y, 0});
    return corners;
}

Outline reversed(Outline corners) {
    return {corners.rbegin(), corners.rend()};
}

const Outline letterU = flat({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
const Outline letterL = flat({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
// An E of five horizontal strokes' corners: three arms on a spine.
const Outline letterE = flat({{0, 0},
                              {3, 0},
                              {3, 1},
                              {1, 1},
                              {1, 2},
                              {2, 2},
                              {2, 3},
                              {1, 3},
                              {1, 4},
                              {3, 4},
                              {3, 5},
                              {0, 5}});
const Outline square = flat({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});

const Vector3& at(const PolygonCutter& cut, const Outline& corners, std::uint32_t corner) {
    return corner < corners.size() ? corners[corner] : cut.added[corner - corners.size()].position;
}

// The z of (b - a) x (c - a) / 2: the triangle's area in the z = 0 plane, positive when it
// runs counter-clockwise seen from +z.
double signedArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    return ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) /
           2;
}

struct Measure {
    double area = 0;         // of all triangles, signed
    int againstOutline = 0;  // triangles running the other way from the outline
    int withoutArea = 0;     // triangles of no area
};

Measure measure(const PolygonCutter& cut, const Outline& corners, double outlineSign) {
    Measure m;
    for (std::size_t i = 0; i < cut.triangles.size(); i += 3) {
        const double area =
            signedArea(at(cut, corners, cut.triangles[i]), at(cut, corners, cut.triangles[i + 1]),
                       at(cut, corners, cut.triangles[i + 2]));
        m.area += area;
        m.againstOutline += area * outlineSign < 0;
        m.withoutArea += area == 0 && !cut.outline[i] && !cut.outline[i + 1] && !cut.outline[i + 2];
    }
    return m;
}

// The edges the cut flags as the outline's, each as the pair of positions it joins, and how
// many times each is flagged.
std::map<std::pair<std::string, std::string>, int> flaggedEdges(const PolygonCutter& cut,
                                                                const Outline& corners) {
    auto key = [&](std::uint32_t corner) {
        const Vector3& p = at(cut, corners, corner);
        return std::to_string(p.x) + "," + std::to_string(p.y);
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    for (std::size_t i = 0; i < cut.triangles.size(); ++i) {
        if (!cut.outline[i]) continue;
        const std::size_t next = i % 3 == 2 ? i - 2 : i + 1;
        ++edges[{key(cut.triangles[i]), key(cut.triangles[next])}];
    }
    return edges;
}

// The outline's own edges, as the cut should flag them: from each corner to the next one at
// another position, once each, but for an edge the outline also runs back along (the slit that
// joins a ring's two circles), which has the face on both sides and bounds nothing.
std::map<std::pair<std::string, std::string>, int> outlineEdges(const Outline& corners) {
    auto key = [](const Vector3& p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
    std::set<std::pair<std::string, std::string>> run;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::string from = key(corners[i]), to = key(corners[(i + 1) % corners.size()]);
        if (from != to) run.insert({from, to});
    }
    std::map<std::pair<std::string, std::string>, int> edges;
    for (const auto& [from, to] : run)
        if (run.count({to, from}) == 0) edges[{from, to}] = 1;
    return edges;
}

}  // namespace

TEST(PolygonCut, FacesKeepTheirOutlineAndRunAsItRuns) {
    const double pi = M_PI;
    // The ring's area: the two circles' 24-gons.
    const double ringArea = 0.5 * 24 * std::sin(2 * pi / 24) * (1.0 - 0.7 * 0.7);
    const struct {
        const char* name;
        Outline corners;
        double area;  // signed: counter-clockwise seen from +z is positive
        std::size_t triangles;
    } cases[] = {
        {"a triangle", flat({{0, 0}, {1, 0}, {0, 1}}), 0.5, 1},
        {"a square", square, 4, 2},
        {"the square clockwise", reversed(square), -4, 2},
        {"a ring written as one face", ring(24, 1.0f, 0.7f), ringArea, 48},
        {"the ring clockwise", reversed(ring(24, 1.0f, 0.7f)), -ringArea, 48},
        {"a U", letterU, 7, 6},
        {"an L", letterL, 4, 4},
        // Its spine's inner side is three edges in one line.
        {"an E", letterE, 10, 10},
        {"a dart", flat({{0, 0}, {2, 1}, {4, 0}, {2, 3}}), 4, 2},
        {"a side with a corner in its middle", flat({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}), 4,
         3},
        {"a bent quadrilateral", {{0, 0, 0}, {1, 0, 0.5f}, {1, 1, 0}, {0, 1, 0.5f}}, 1, 2},
    };
    PolygonCutter cut;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cut.cut(c.corners.data(), c.corners.size());
        ASSERT_EQ(cut.outline.size(), cut.triangles.size());
        const Measure m = measure(cut, c.corners, c.area);
        EXPECT_EQ(cut.triangles.size(), 3 * c.triangles);
        EXPECT_NEAR(m.area, c.area, 1e-5);
        EXPECT_EQ(m.againstOutline, 0);
        EXPECT_EQ(m.withoutArea, 0);
        EXPECT_EQ(flaggedEdges(cut, c.corners), outlineEdges(c.corners));
    }
}

// A face that walks its outline fifty times is the face once, not fifty layers of it (which
// the additive pass would add up to white); a repeated corner, a corner at no finite position,
// and a face that goes forth and back again along its corners leave nothing behind.
TEST(PolygonCut, RepeatedAndUnusableCornersAreLeftOut) {
    Outline walkedOften;
    for (int i = 0; i < 50; ++i)
        walkedOften.insert(walkedOften.end(), square.begin(), square.end());
    Outline doubled;
    for (const Vector3& corner : square) doubled.insert(doubled.end(), {corner, corner, corner});
    Outline withInfinity = square;
    withInfinity.insert(withInfinity.begin() + 2, Vector3{INFINITY, 0, 0});
    Outline withNan = square;
    withNan.push_back({NAN, NAN, NAN});
    const struct {
        const char* name;
        Outline corners;
        double area;
    } cases[] = {
        {"the outline walked fifty times", walkedOften, 4},
        {"every corner written three times", doubled, 4},
        {"a corner at infinity", withInfinity, 4},
        {"a corner that is no number", withNan, 4},
        {"all corners at one point", flat({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), 0},
        {"forth and back", flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 1}, {1, 0}}), 0},
        {"corners in one line", flat({{0, 0}, {1, 1}, {3, 3}}), 0},
        {"two corners", flat({{0, 0}, {1, 1}}), 0},
    };
    PolygonCutter cut;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cut.cut(c.corners.data(), c.corners.size());
        const Measure m = measure(cut, c.corners, 1);
        EXPECT_NEAR(m.area, c.area, 1e-6);
        EXPECT_EQ(m.againstOutline, 0);
        EXPECT_EQ(m.withoutArea, 0);
        EXPECT_EQ(cut.triangles.size(), c.area > 0 ? 6u : 0u);
    }
}

// A bow tie crosses itself once: the cut adds the point where it does, halfway along both
// crossing edges, and covers both loops.
TEST(PolygonCut, AnOutlineCrossingItselfGetsAPointWhereItCrosses) {
    const Outline bowTie = flat({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    PolygonCutter cut;
    cut.cut(bowTie.data(), bowTie.size());

    ASSERT_EQ(cut.added.size(), 1u);
    EXPECT_FLOAT_EQ(cut.added[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(cut.added[0].position.y, 1.0f);
    std::multiset<std::uint32_t> from;
    float weights = 0;
    for (int i = 0; i < 4; ++i) {
        if (cut.added[0].weights[i] == 0) continue;
        from.insert(cut.added[0].from[i]);
        EXPECT_FLOAT_EQ(cut.added[0].weights[i], 0.25f);
        weights += cut.added[0].weights[i];
    }
    EXPECT_EQ(from, (std::multiset<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(weights, 1.0f);
    ASSERT_EQ(cut.triangles.size(), 6u);
    double covered = 0;
    for (std::size_t i = 0; i < 6; i += 3)
        covered += std::fabs(signedArea(at(cut, bowTie, cut.triangles[i]),
                                        at(cut, bowTie, cut.triangles[i + 1]),
                                        at(cut, bowTie, cut.triangles[i + 2])));
    EXPECT_NEAR(covered, 2.0, 1e-6);
}

// A star whose edges cross each other thousands of times would keep GLU's tessellator busy
// for seconds; it is fanned instead, so that it still draws, in a moment.
TEST(PolygonCut, AStarOfThousandsOfCrossingsIsFanned) {
    const int points = 1025, step = 512;
    Outline star;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * (double(i) * step / points);
        star.push_back({float(std::cos(a)), float(std::sin(a)), 0});
    }
    PolygonCutter cut;
    cut.cut(star.data(), star.size());

    EXPECT_TRUE(cut.added.empty());
    EXPECT_EQ(cut.triangles.size(), 3u * (points - 2));
}
