// The procedural sphere: its vertices checked against known values, and its drawing on the
// pixels and the feedback of an offscreen context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "models/sphere.h"
#include "tests/models/shape_fixture.h"

namespace {

class SphereDrawingTest : public ShapeDrawingTest {
  protected:
    // Pixels inside `inner` units of the centre that are not drawn, plus pixels beyond
    // `outer` units that are.
    int wrongPixels(float inner, float outer) const {
        return ShapeDrawingTest::wrongPixels([=](float r) {
            return r < inner ? 1 : r > outer ? 0 : -1;
        });
    }
};

std::vector<FeedbackVertex> feedbackOf(float radius, int bands, int slices) {
    return feedbackFrom([&] { drawSphere(radius, bands, slices); });
}

}  // namespace

TEST(SphereGrid, EquatorVertexAtNinetyDegreesLiesOnPlusX) {
    SphereVertex v = sphereVertex(2, 0, 90);

    expectNear(v.position, {2, 0, 0}, 1e-6f);
    expectNear(v.normal, {1, 0, 0}, 1e-6f);
}

TEST(SphereGrid, LongitudeZeroLiesOnPlusZ) {
    SphereVertex v = sphereVertex(3, 0, 0);

    expectNear(v.position, {0, 0, 3}, 1e-6f);
    expectNear(v.normal, {0, 0, 1}, 1e-6f);
}

TEST(SphereGrid, SouthPoleVerticesShareTheDownwardNormal) {
    for (float longitude : {0.0f, 90.0f, 200.0f, 360.0f}) {
        SphereVertex v = sphereVertex(2, -90, longitude);
        expectNear(v.position, {0, -2, 0}, 1e-6f);
        expectNear(v.normal, {0, -1, 0}, 1e-6f);
    }
}

TEST(SphereGrid, VertexOfAZeroRadiusHasTheZeroNormal) {
    expectNear(sphereVertex(0, 30, 40).normal, {0, 0, 0}, 0);
}

TEST_F(SphereDrawingTest, CoversTheDiscOfItsRadius) {
    drawSphere(2, 20, 40);

    EXPECT_EQ(wrongPixels(1.9f, 2.1f), 0);
}

TEST_F(SphereDrawingTest, BandsAtOrBelowZeroDrawNothing) {
    for (int bands : {0, -1, -20}) {
        EXPECT_TRUE(feedbackOf(2, bands, 40).empty()) << bands;
        drawSphere(2, bands, 40);
    }
    EXPECT_EQ(wrongPixels(0, 0), 0);
}

TEST_F(SphereDrawingTest, SlicesBelowOneDrawNothing) {
    for (int slices : {0, -1}) EXPECT_TRUE(feedbackOf(2, 20, slices).empty()) << slices;
}

TEST_F(SphereDrawingTest, EquatorPointAtNinetyDegreesHasTextureQuarterHalf) {
    std::vector<FeedbackVertex> found = verticesAt(feedbackOf(2, 20, 40), {2, 0, 0});

    EXPECT_FALSE(found.empty());
    for (const FeedbackVertex& v : found) {
        EXPECT_FLOAT_EQ(v.s, 0.25f);
        EXPECT_FLOAT_EQ(v.t, 0.5f);
    }
}

TEST_F(SphereDrawingTest, TextureRunsFromTheSouthPoleToTheNorthPoleAndOnceAround) {
    std::vector<FeedbackVertex> vertices = feedbackOf(2, 20, 40);

    ASSERT_FALSE(vertices.empty());
    float lowestT = 1, highestT = 0, lowestS = 1, highestS = 0;
    for (const FeedbackVertex& v : vertices) {
        lowestT = std::min(lowestT, v.t);
        highestT = std::max(highestT, v.t);
        lowestS = std::min(lowestS, v.s);
        highestS = std::max(highestS, v.s);
    }
    EXPECT_EQ(lowestT, 0.0f);
    EXPECT_EQ(highestT, 1.0f);
    EXPECT_EQ(lowestS, 0.0f);
    EXPECT_EQ(highestS, 1.0f);
}

TEST_F(SphereDrawingTest, EveryVertexCarriesItsOutwardUnitNormal) {
    // Under one white diffuse light from +y and nothing else, a vertex's red is the y of its
    // normal where that is positive: y / radius for an outward unit normal.
    const GLfloat fromPlusY[4] = {0, 1, 0, 0};
    lightDiffuseOnly(fromPlusY);
    std::vector<FeedbackVertex> vertices = feedbackOf(2, 20, 40);

    ASSERT_FALSE(vertices.empty());
    int wrong = 0;
    for (const FeedbackVertex& v : vertices) {
        float y = v.y / 8 - 4;
        wrong += std::abs(v.red - std::max(y / 2, 0.0f)) > 1e-3f;
    }
    EXPECT_EQ(wrong, 0);
}
