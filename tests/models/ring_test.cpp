// The procedural ring: its grid and normals checked against what they are made from, and its
// drawing on the pixels and the feedback of an offscreen context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "core/vector_math.h"
#include "models/ring.h"
#include "tests/models/shape_fixture.h"

namespace {

constexpr int sceneRings = 20;
constexpr int sceneSegments = 40;

std::vector<Vector3> pointRing(int l) {
    std::vector<Vector3> ring;
    for (int j = 0; j < sceneSegments; ++j)
        ring.push_back(ringPoint(l, j, sceneRings, sceneSegments));
    return ring;
}

std::vector<Vector3> gapNormals(int edge, int lower, int upper) {
    std::vector<Vector3> normals(sceneSegments);
    ringFaceNormals(pointRing(edge), pointRing(lower), pointRing(upper), normals);
    return normals;
}

// The vertex normals of ring l as the surface defines them: the first and the last ring from
// their one gap, the others from the gaps below and above. The first gap takes its edges from
// ring 1, every other gap a -> a + 1 from ring a.
std::vector<Vector3> expectedVertexNormals(int l) {
    auto gap = [](int a) { return gapNormals(a == 0 ? 1 : a, a, a + 1); };
    std::vector<Vector3> normals(sceneSegments);
    if (l == 0)
        ringEndNormals(gap(0), normals);
    else if (l == sceneRings)
        ringEndNormals(gap(sceneRings - 1), normals);
    else
        ringInteriorNormals(gap(l - 1), gap(l), normals);
    return normals;
}

class RingDrawingTest : public ShapeDrawingTest {
  protected:
    // Whether the pixel under the point (a, b) of the view plane is drawn.
    bool drawnAt(float a, float b) const {
        glFinish();
        auto rgb = platform.pixel(static_cast<int>((a + 4) * 8), static_cast<int>((b + 4) * 8));
        return rgb[0] == 255;
    }
};

std::vector<FeedbackVertex> feedbackOf(int rings, int segments) {
    return feedbackFrom([&] { drawRing(rings, segments); });
}

// The texture coordinates sent with the vertices that lie at `point`.
std::set<std::pair<float, float>> texCoordsAt(const std::vector<FeedbackVertex>& vertices,
                                              const Vector3& point) {
    std::set<std::pair<float, float>> found;
    for (const FeedbackVertex& v : verticesAt(vertices, point)) found.insert({v.s, v.t});
    return found;
}

}  // namespace

TEST(RingGrid, FirstRingIsTheCircleOfRadiusRootFiveAtXMinusOne) {
    Vector3 first = ringPoint(0, 0, sceneRings, sceneSegments);
    EXPECT_EQ(first.x, -1.0f);
    EXPECT_EQ(first.y, 2.0f);
    EXPECT_EQ(first.z, 1.0f);
    for (const Vector3& p : pointRing(0)) {
        EXPECT_FLOAT_EQ(p.x, -1.0f);
        EXPECT_NEAR(std::sqrt(p.y * p.y + p.z * p.z), std::sqrt(5.0f), 1e-5f);
    }
}

TEST(RingGrid, LastRingLiesWhereTheFirstLies) {
    std::vector<Vector3> first = pointRing(0);
    std::vector<Vector3> last = pointRing(sceneRings);
    for (int j = 0; j < sceneSegments; ++j) expectNear(last[j], first[j], 1e-5f);
}

// The tube's points around one point of its centre line lie on a unit circle: ring point
// (u, v) minus the centre (0, 2 cos v - sin v, 2 sin v + cos v) is (-cos u, sin u cos v,
// sin u sin v), the way out of the tube there.
Vector3 outOfTheTube(float u, float v) {
    return {-std::cos(u), std::sin(u) * std::cos(v), std::sin(u) * std::sin(v)};
}

TEST(RingGrid, FaceNormalOfTheFirstGapPointsAwayFromTheTube) {
    std::vector<Vector3> normals = gapNormals(1, 0, 1);

    const float turn = 2 * std::numbers::pi_v<float>;
    for (int j = 0; j < sceneSegments; ++j) {
        // The face's middle: half a step around the tube and half a step along it.
        Vector3 out = outOfTheTube(turn * 0.5f / sceneRings, turn * (j + 0.5f) / sceneSegments);
        EXPECT_GT(dot(normals[j], out), 0.95f) << "segment " << j;
        EXPECT_NEAR(length(normals[j]), 1.0f, 1e-5f) << "segment " << j;
    }
}

int previousSegment(int j) {
    return (j + sceneSegments - 1) % sceneSegments;
}

TEST(RingGrid, FirstRingNormalIsPulledTowardsMinusZAndShorterThanOne) {
    std::vector<Vector3> gap = gapNormals(1, 0, 1);
    std::vector<Vector3> normals(sceneSegments);
    ringEndNormals(gap, normals);

    for (int j = 0; j < sceneSegments; ++j) {
        // The two faces at the vertex and (0, 0, -1) standing in for the gap below, a third
        // each.
        Vector3 faces = gap[previousSegment(j)] + gap[j];
        Vector3 mean = (faces + Vector3{0, 0, -1}) * (1.0f / 3.0f);
        expectNear(normals[j], mean, 1e-6f);
        EXPECT_LT(normals[j].z, faces.z / 2) << "segment " << j;
        EXPECT_LT(length(normals[j]), 1.0f) << "segment " << j;
    }
}

TEST(RingGrid, InteriorRingNormalIsTheMeanOfFourFaceNormals) {
    std::vector<Vector3> below = gapNormals(1, 0, 1);
    std::vector<Vector3> above = gapNormals(1, 1, 2);
    std::vector<Vector3> normals(sceneSegments);
    ringInteriorNormals(below, above, normals);

    for (int j = 0; j < sceneSegments; ++j) {
        // Vertex j of ring 1 is a corner of the faces at segments j - 1 and j of both gaps.
        int p = previousSegment(j);
        Vector3 mean = (below[p] + below[j] + above[p] + above[j]) * 0.25f;
        expectNear(normals[j], mean, 1e-6f);
    }
}

TEST(RingGrid, FlatGapKeepsItsZeroNormal) {
    std::vector<Vector3> same(3, Vector3{1, 2, 3});
    std::vector<Vector3> normals(3, Vector3{9, 9, 9});
    ringFaceNormals(same, same, same, normals);

    for (const Vector3& n : normals) expectNear(n, {0, 0, 0}, 0);
}

TEST_F(RingDrawingTest, SeenAlongTheXAxisItCoversTheAnnulusFromRootTwoToRootTen) {
    glRotatef(90, 0, 1, 0);  // the view's right is +z, its up is +y

    drawRing(sceneRings, sceneSegments);

    EXPECT_EQ(wrongPixels([](float r) {
                  return r < 1.25f ? 0 : r < 1.6f ? -1 : r < 3.0f ? 1 : r < 3.3f ? -1 : 0;
              }),
              0);
}

TEST_F(RingDrawingTest, SeenAlongTheZAxisItSpansXFromMinusOneToOne) {
    drawRing(sceneRings, sceneSegments);

    EXPECT_TRUE(drawnAt(0, 0));
    EXPECT_TRUE(drawnAt(0.9f, 0));
    EXPECT_TRUE(drawnAt(-0.9f, 0));
    EXPECT_TRUE(drawnAt(0, 3.0f));
    EXPECT_FALSE(drawnAt(1.2f, 0));
    EXPECT_FALSE(drawnAt(-1.2f, 0));
    EXPECT_FALSE(drawnAt(0, 3.3f));
}

TEST_F(RingDrawingTest, TextureWrapsOnceEachWayAndTheSeamsCarryBothEnds) {
    std::vector<FeedbackVertex> vertices = feedbackOf(sceneRings, sceneSegments);

    // Ring 0 and ring 20 meet at the first point: t is 1 and 0 there, and s is 1 on the
    // first quad and 0 on the closing one.
    using Set = std::set<std::pair<float, float>>;
    EXPECT_EQ(texCoordsAt(vertices, ringPoint(0, 0, sceneRings, sceneSegments)),
              (Set{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // A quarter of the way round the x axis on ring 5 (a quarter of the way round the tube).
    EXPECT_EQ(texCoordsAt(vertices, ringPoint(5, 10, sceneRings, sceneSegments)),
              (Set{{0.75f, 0.75f}}));
}

TEST_F(RingDrawingTest, ArgumentsOutsideTheContractDrawNothing) {
    for (auto [rings, segments] : {std::pair{1, 40}, {0, 40}, {-3, 40}, {20, 0}, {20, -1}}) {
        EXPECT_TRUE(feedbackOf(rings, segments).empty()) << rings << " x " << segments;
    }
    drawRing(1, 40);
    drawRing(20, 0);
    EXPECT_FALSE(drawnAt(0, 0));
}

TEST_F(RingDrawingTest, SmallestArgumentsOfTheContractAreDrawn) {
    EXPECT_FALSE(feedbackOf(2, 1).empty());
    EXPECT_FALSE(feedbackOf(2, 40).empty());
}

TEST_F(RingDrawingTest, EarlierCallsOfOtherSizesDoNotChangeWhatIsDrawn) {
    auto same = [](const std::vector<FeedbackVertex>& a, const std::vector<FeedbackVertex>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z || a[i].s != b[i].s ||
                a[i].t != b[i].t)
                return false;
        return true;
    };
    std::vector<FeedbackVertex> first = feedbackOf(sceneRings, sceneSegments);
    feedbackOf(7, 90);
    feedbackOf(3, 5);

    EXPECT_TRUE(same(feedbackOf(sceneRings, sceneSegments), first));
}

TEST_F(RingDrawingTest, EveryVertexCarriesItsAveragedNormal) {
    // Under one white diffuse light from direction d and nothing else, a vertex's red is
    // max(n . d, 0); the lights from +d and -d together give the normal's component along d.
    std::vector<FeedbackVertex> lit[3][2];
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            GLfloat direction[4] = {0, 0, 0, 0};
            direction[axis] = side == 0 ? 1.0f : -1.0f;
            lightDiffuseOnly(direction);
            lit[axis][side] = feedbackOf(sceneRings, sceneSegments);
        }
    }

    const std::vector<FeedbackVertex>& vertices = lit[0][0];
    ASSERT_FALSE(vertices.empty());
    int wrong = 0;
    for (size_t k = 0; k < vertices.size(); ++k) {
        int l = static_cast<int>(std::lround((1 - vertices[k].t) * sceneRings));
        int j = vertices[k].s == 0
                    ? 0
                    : static_cast<int>(std::lround((1 - vertices[k].s) * sceneSegments));
        Vector3 expected = expectedVertexNormals(l)[j];
        float got[3];
        for (int axis = 0; axis < 3; ++axis) got[axis] = lit[axis][0][k].red - lit[axis][1][k].red;
        wrong += std::abs(got[0] - expected.x) > 1e-4f || std::abs(got[1] - expected.y) > 1e-4f ||
                 std::abs(got[2] - expected.z) > 1e-4f;
    }
    EXPECT_EQ(wrong, 0);
}
