// The light, pane and sprite corners for known camera poses and glass distances, the eye
// planes of the projected image, including a glass distance of zero, and the light's view that
// draws the shadow in line with them.
#include "scene/light_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/test_platform.h"

namespace {

void expectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

class LightGeometry : public ::testing::Test {
  protected:
    TestPlatform platform;  // the camera centres the cursor through it
    Camera camera;
};

TEST_F(LightGeometry, ResetPoseWithDistanceEight) {
    ProjectorGeometry g = projectorGeometry(camera, 8.0f);
    EXPECT_EQ(g.lightPosition, (std::array<float, 4>{0, 0, 8, 1}));
    const Vector3 pane[] = {
        {-0.4f, -0.4f, 7.36f}, {0.4f, -0.4f, 7.36f}, {0.4f, 0.4f, 7.36f}, {-0.4f, 0.4f, 7.36f}};
    const Vector3 spot[] = {{-0.2f, -0.2f, 8}, {0.2f, -0.2f, 8}, {0.2f, 0.2f, 8}, {-0.2f, 0.2f, 8}};
    for (int i = 0; i < 4; ++i) {
        expectNear(g.glassCorners[i], pane[i], "pane");
        expectNear(g.spotCorners[i], spot[i], "spot");
    }
}

TEST_F(LightGeometry, TurnedPoseFollowsTheCameraFrame) {
    // Looking along -x with up +y, so right is -z.
    camera.position = {1, 2, 3};
    camera.direction = {-1, 0, 0};
    camera.up = {0, 1, 0};
    camera.right = {0, 0, -1};
    ProjectorGeometry g = projectorGeometry(camera, 10.0f);  // pane 0.8 in front
    EXPECT_EQ(g.lightPosition, (std::array<float, 4>{1, 2, 3, 1}));
    expectNear(g.glassCorners[0], {0.2f, 1.6f, 3.4f}, "pane 1");
    expectNear(g.glassCorners[1], {0.2f, 1.6f, 2.6f}, "pane 2");
    expectNear(g.glassCorners[2], {0.2f, 2.4f, 2.6f}, "pane 3");
    expectNear(g.glassCorners[3], {0.2f, 2.4f, 3.4f}, "pane 4");
    expectNear(g.spotCorners[0], {1.0f, 1.8f, 3.2f}, "spot 1");
    expectNear(g.spotCorners[2], {1.0f, 2.2f, 2.8f}, "spot 3");
}

TEST_F(LightGeometry, ZeroDistancePutsThePaneAtTheLightAndNegativeBehindIt) {
    ProjectorGeometry atLight = projectorGeometry(camera, 0.0f);
    expectNear(atLight.glassCorners[0], {-0.4f, -0.4f, 8.0f}, "d = 0");
    ProjectorGeometry behind = projectorGeometry(camera, -5.0f);
    expectNear(behind.glassCorners[2], {0.4f, 0.4f, 8.4f}, "d = -5");
}

TEST(EyePlanes, FollowTheGlassDistance) {
    EyePlanes p = eyePlanes(8.0f);
    EXPECT_EQ(p.s, (std::array<float, 4>{0.1f, 0, -0.0625f, 0}));
    EXPECT_EQ(p.t, (std::array<float, 4>{0, 0.1f, -0.0625f, 0}));
    EXPECT_EQ(p.q, (std::array<float, 4>{0, 0, -0.125f, 0}));
    EyePlanes negative = eyePlanes(-2.0f);
    EXPECT_EQ(negative.q, (std::array<float, 4>{0, 0, 0.5f, 0}));
}

// The image coordinate a point (x, y, z) of the projector's eye space receives.
std::array<float, 2> sample(const EyePlanes& p, float x, float y, float z) {
    float s = p.s[0] * x + p.s[1] * y + p.s[2] * z + p.s[3];
    float t = p.t[0] * x + p.t[1] * y + p.t[2] * z + p.t[3];
    float q = p.q[0] * x + p.q[1] * y + p.q[2] * z + p.q[3];
    return {s / q, t / q};
}

TEST(EyePlanes, PaneCornerDirectionIsTheImageRim) {
    // The pane corner at (0.4, 0.4, -0.08 d) lies on the rim of the image: coordinate (1, 1).
    float d = 8.0f;
    auto st = sample(eyePlanes(d), 0.4f, 0.4f, -0.08f * d);
    EXPECT_NEAR(st[0], 1.0f, 1e-5f);
    EXPECT_NEAR(st[1], 1.0f, 1e-5f);
    auto lower = sample(eyePlanes(d), -0.4f * 10, -0.4f * 10, -0.8f * d);
    EXPECT_NEAR(lower[0], 0.0f, 1e-5f);
}

TEST(EyePlanes, ZeroOrVanishingDistanceStaysFiniteAndGivesTheImageCentre) {
    const float distances[] = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::quiet_NaN()};
    for (float d : distances) {
        EyePlanes p = eyePlanes(d);
        for (const auto* plane : {&p.s, &p.t, &p.q}) {
            for (float v : *plane) EXPECT_TRUE(std::isfinite(v)) << d;
        }
        auto st = sample(p, 3.0f, -7.0f, -2.0f);
        EXPECT_FLOAT_EQ(st[0], 0.5f) << d;
        EXPECT_FLOAT_EQ(st[1], 0.5f) << d;
    }
}

TEST(EyePlanes, SmallDistancesApproachTheZeroDistanceImage) {
    auto st = sample(eyePlanes(1e-6f), 3.0f, -7.0f, -2.0f);
    EXPECT_NEAR(st[0], 0.5f, 1e-5f);
    EXPECT_NEAR(st[1], 0.5f, 1e-5f);
}

// Clip coordinates of the eye-space point (x, y, z) under a column-major projection.
std::array<float, 4> clip(const Matrix4& m, float x, float y, float z) {
    std::array<float, 4> c{};
    for (int row = 0; row < 4; ++row)
        c[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    return c;
}

bool insideClipVolume(const std::array<float, 4>& c) {
    for (int i = 0; i < 3; ++i) {
        if (c[i] < -c[3] || c[i] > c[3]) return false;
    }
    return true;
}

// Every point in front of the light lands, in a square viewport, where the projected image
// puts it, so the shadow drawn through this view lines up with the image on the room.
TEST(LightView, LandsEveryPointWhereTheImageFallsAndClipsWhatLiesBehindTheLight) {
    const std::array<float, 3> points[] = {
        {0.0f, 0.0f, -5.0f}, {1.0f, -0.5f, -3.0f}, {-2.0f, 2.0f, -14.0f}, {0.3f, 0.2f, -0.5f}};
    for (float d : {8.0f, 2.5f, 30.0f, -16.0f}) {
        Matrix4 m = lightViewProjection(d);
        for (auto [x, y, z] : points) {
            std::array<float, 2> st = sample(eyePlanes(d), x, y, z);
            std::array<float, 4> c = clip(m, x, y, z);
            EXPECT_NEAR((c[0] / c[3] + 1.0f) / 2.0f, st[0], 1e-5f) << d << " at z " << z;
            EXPECT_NEAR((c[1] / c[3] + 1.0f) / 2.0f, st[1], 1e-5f) << d << " at z " << z;
        }
        EXPECT_TRUE(insideClipVolume(clip(m, 0.0f, 0.0f, -1.0f))) << d;
        EXPECT_FALSE(insideClipVolume(clip(m, 0.0f, 0.0f, 0.0f))) << d << ": at the light";
        EXPECT_FALSE(insideClipVolume(clip(m, 0.0f, 0.0f, 1.0f))) << d << ": behind it";
    }
}

TEST(LightView, ZeroOrUnusableDistanceStaysFiniteAndGivesTheImageCentre) {
    for (float d :
         {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Matrix4 m = lightViewProjection(d);
        for (float v : m) EXPECT_TRUE(std::isfinite(v)) << d;
        std::array<float, 4> c = clip(m, 3.0f, -7.0f, -2.0f);
        EXPECT_FLOAT_EQ(c[0] / c[3], 0.0f) << d;
        EXPECT_FLOAT_EQ(c[1] / c[3], 0.0f) << d;
    }
}

}  // namespace
