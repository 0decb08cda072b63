// The procedural sphere: its vertices checked against known values, and its drawing on the
// pixels and the feedback of an offscreen context.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "models/sphere.h"
#include "tests/support/test_platform.h"

namespace {

void expectNear(const Vector3& got, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

// An offscreen buffer under a projection that maps -4..4 on each axis onto 64 x 64 pixels:
// 8 pixels a unit, the origin at the centre.
class SphereDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform.makeOffscreenContext(64, 64);
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-4, 4, -4, 4, -4, 4);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }

    // Pixels inside `inner` units of the centre that are not drawn, plus pixels beyond
    // `outer` units that are.
    int wrongPixels(float inner, float outer) const {
        glFinish();
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                float a = (x + 0.5f) / 8 - 4;
                float b = (y + 0.5f) / 8 - 4;
                float r = std::sqrt(a * a + b * b);
                bool drawn = platform.pixel(x, y)[0] == 255;
                wrong += (r < inner && !drawn) || (r > outer && drawn);
            }
        }
        return wrong;
    }

    TestPlatform platform;
};

struct FeedbackVertex {
    float x, y, z;  // window coordinates
    float s, t;     // texture coordinates
    float red;
};

std::vector<FeedbackVertex> feedbackOf(float radius, int bands, int slices) {
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawSphere(radius, bands, slices);
    GLint values = glRenderMode(GL_RENDER);
    EXPECT_GE(values, 0) << "feedback buffer too small";
    // Each vertex: x, y, z, red, green, blue, alpha, s, t, r, q.
    constexpr int vertexFloats = 11;
    std::vector<FeedbackVertex> vertices;
    for (GLint at = 0; at < values;) {
        GLint token = static_cast<GLint>(buffer[at++]);
        int count = 0;
        if (token == GL_POLYGON_TOKEN)
            count = static_cast<int>(buffer[at++]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            count = 2;
        else if (token == GL_POINT_TOKEN)
            count = 1;
        else
            ADD_FAILURE() << "unexpected feedback token " << token;
        for (int v = 0; v < count; ++v, at += vertexFloats) {
            const GLfloat* f = &buffer[at];
            vertices.push_back({f[0], f[1], f[2], f[7] / f[10], f[8] / f[10], f[3]});
        }
    }
    return vertices;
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
    std::vector<FeedbackVertex> vertices = feedbackOf(2, 20, 40);

    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x, y, z;
    gluProject(2, 0, 0, modelview, projection, viewport, &x, &y, &z);
    int found = 0;
    for (const FeedbackVertex& v : vertices) {
        if (std::abs(v.x - x) > 1e-3 || std::abs(v.y - y) > 1e-3 || std::abs(v.z - z) > 1e-5)
            continue;
        ++found;
        EXPECT_FLOAT_EQ(v.s, 0.25f);
        EXPECT_FLOAT_EQ(v.t, 0.5f);
    }
    EXPECT_GT(found, 0);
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
    const GLfloat none[4] = {0, 0, 0, 1};
    const GLfloat full[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, fromPlusY);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, full);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    std::vector<FeedbackVertex> vertices = feedbackOf(2, 20, 40);

    ASSERT_FALSE(vertices.empty());
    int wrong = 0;
    for (const FeedbackVertex& v : vertices) {
        float y = v.y / 8 - 4;
        wrong += std::abs(v.red - std::max(y / 2, 0.0f)) > 1e-3f;
    }
    EXPECT_EQ(wrong, 0);
}
