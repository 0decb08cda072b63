// The shipped teapot: it loads from data/ as the scene loads it, with no message, and every
// object comes out drawable with unit normals.
#include <gtest/gtest.h>

#include <cmath>

#include "core/load_failed.h"
#include "core/vector_math.h"
#include "models/model_3ds.h"
#include "tests/support/test_platform.h"

TEST(Model3dsShipped, TeapotLoadsWithoutAMessageAndWithUnitNormals) {
    TestPlatform platform;
    platform.makeOffscreenContext(8, 8);
    loadFailed = 0;
    ::testing::internal::CaptureStderr();
    Model3ds model("data/teapot.3ds");

    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadFailed, 0);
    ASSERT_GE(model.objectCount, 1);
    for (const MeshObject& object : model.objects) {
        EXPECT_GT(object.faceCount, 0) << object.name;
        int unit = 0;
        for (const Vector3& n : object.normals) unit += std::fabs(length(n) - 1.0f) < 1e-4f;
        EXPECT_EQ(unit, object.vertexCount) << object.name;
    }
}
