// Scene start-up and teardown beyond the happy path: a construction stopped by a missing
// projector image keeps and releases exactly what it built, a failed model load leaves the GL
// state and the projector alone, and the first frame after a clean start is still lit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/vector_math.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

class SceneStartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        platform.makeOffscreenContext(screenWidth, screenHeight);
    }
    void TearDown() override { resetProcessState(); }

    TestPlatform platform;
};

TEST_F(SceneStartUp, AMissingSpotImageStopsBeforeTheFontAndTheGlassImageIsReleased) {
    DataCopy directory("svetlo.jpg");
    auto scene = std::make_unique<Scene>();
    EXPECT_EQ(loadFailed, 1);
    EXPECT_EQ(scene->font, nullptr);
    EXPECT_EQ(scene->camera, nullptr);
    EXPECT_EQ(scene->walls, nullptr);
    EXPECT_EQ(scene->teapot, nullptr);
    for (const auto& solid : scene->solids) EXPECT_EQ(solid, nullptr);
    GLuint glass = scene->projector().glassTexture;
    ASSERT_EQ(glIsTexture(glass), GL_TRUE);
    EXPECT_EQ(scene->spotTexture, 0u);
    scene.reset();
    EXPECT_EQ(glIsTexture(glass), GL_FALSE);
}

TEST_F(SceneStartUp, AMissingGlassImageBuildsNothing) {
    DataCopy directory("stained.bmp");
    auto scene = std::make_unique<Scene>();
    EXPECT_EQ(loadFailed, 1);
    EXPECT_EQ(scene->projector().glassTexture, 0u);
    EXPECT_EQ(scene->spotTexture, 0u);
    EXPECT_EQ(scene->font, nullptr);
    scene.reset();  // releases nothing, and does not fail
    EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST_F(SceneStartUp, AFailedModelLoadLeavesTheGlStateAndTheProjectorUnset) {
    DataCopy directory("Octahedron_8.dxf");
    auto scene = std::make_unique<Scene>();
    EXPECT_EQ(loadFailed, 1);
    EXPECT_NE(scene->font, nullptr);  // everything after the images was still tried
    EXPECT_NE(scene->teapot, nullptr);
    EXPECT_NE(scene->walls, nullptr);
    EXPECT_FLOAT_EQ(scene->projector().glassDistance, 0.0f);
    EXPECT_EQ(scene->projector().projectorInverse, identityMatrix);
    EXPECT_FLOAT_EQ(scene->camera->position.z, 8.0f);  // not moved back to 14
    EXPECT_EQ(scene->viewportWidth, 0);                // no initGlState
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(depthFunction, GL_LESS);  // still GL's default
}

TEST_F(SceneStartUp, TheFirstFrameIsStillLitFromLoadingTheTeapot) {
    auto scene = std::make_unique<Scene>();
    ASSERT_EQ(loadFailed, 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // the teapot's loading turned it on
    EXPECT_FALSE(scene->lightingOn);
    scene->runFrame();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));  // the additive pass turned it off for good
    // The state a frame leaves for the next: no generation, no blending, white.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_Q));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
}

}  // namespace

namespace {

std::vector<Vector3> cornersOf(const DxfModel& model) {
    std::vector<Vector3> corners;
    for (const DxfLayer& layer : model.layers)
        for (const DxfFace& face : layer.faces)
            corners.insert(corners.end(), face.corners.begin(), face.corners.end());
    return corners;
}

TEST_F(SceneStartUp, AModelTooLargeForItsSlotIsFittedWhileTheRoomKeepsItsSize) {
    DataCopy data;
    // A teapot in the room's own scale: a 100-unit triangle far from the origin.
    writeFileBytes(
        "data/teapot.3ds",
        encodeModel3ds({{"big", {{400, 0, 0}, {500, 0, 0}, {400, 100, 0}}, {{0, 1, 2}}, {}, ""}},
                       {}));
    auto scene = std::make_unique<Scene>();
    ASSERT_EQ(loadFailed, 0);

    float farthest = 0;
    for (const Vector3& v : scene->teapot->objects.at(0).vertices)
        farthest = std::max(farthest, length(v));
    EXPECT_NEAR(farthest, 3.0f, 1e-4f);
    DxfModel room("data/steny.dxf");
    std::vector<Vector3> expected = cornersOf(room), shown = cornersOf(*scene->walls);
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(std::memcmp(shown.data(), expected.data(), shown.size() * sizeof(Vector3)), 0);
    float roomReach = 0;
    for (const Vector3& c : shown) roomReach = std::max(roomReach, length(c));
    EXPECT_GT(roomReach, 3.0f);  // the room would have been changed by a fit
}

}  // namespace
