// A GL implementation that names none of the edge-clamp extensions: the scene's start-up finds
// none, and the textures are made with plain clamping. Mesa reads its extension override once
// per process, so this check has a program of its own.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "gfx/texture_loader.h"
#include "tests/scene/scene_fixture.h"

namespace {

TEST(EdgeClamp, NoneOfTheThreeNamesGivesPlainClamping) {
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_SGIS_texture_edge_clamp -GL_EXT_texture_edge_clamp", 1);
    resetProcessState();
    TestPlatform platform;
    platform.makeOffscreenContext(screenWidth, screenHeight);
    edgeClampSupported = true;
    auto scene = std::make_unique<Scene>();
    ASSERT_EQ(loadFailed, 0);
    EXPECT_FALSE(edgeClampSupported);
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_2D, scene->projector().glassTexture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP);
    scene.reset();
    resetProcessState();
}

}  // namespace
