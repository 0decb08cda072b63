// The GL set-up on a real offscreen context: viewport and projections read back after a
// resize, the flat overlay mode in pixels, the start-up viewport, and the extension test.
#include "gfx/gl_state.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/settings.h"
#include "tests/support/core_state.h"
#include "tests/support/test_platform.h"

namespace {

using Matrix = std::array<GLfloat, 16>;

// GL hands the sixteen values back column by column, so the translation sits in elements 12 to 14.
// The expected matrices here use the same layout and can be compared index by index.
Matrix currentMatrix(GLenum which) {
    Matrix matrix{};
    glGetFloatv(which, matrix.data());
    return matrix;
}

std::array<GLint, 4> currentViewport() {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

// What gluPerspective(45, aspect, 0.1, 100) multiplies in, column by column.
Matrix perspective(double aspect) {
    const double nearPlane = 0.1;
    const double farPlane = 100.0;
    // The cotangent of half the field of view, with degrees turned to radians: 1 / tan(22.5°) is
    // about 2.414. At 64 x 48 the aspect is 1.333, so m[0] becomes about 1.811 while m[5] stays
    // 2.414.
    const double f = 1.0 / std::tan(45.0 / 2.0 * M_PI / 180.0);
    Matrix m{};
    m[0] = static_cast<GLfloat>(f / aspect);
    m[5] = static_cast<GLfloat>(f);
    m[10] = static_cast<GLfloat>((farPlane + nearPlane) / (nearPlane - farPlane));
    // Puts -z into w, so that the later division by w shrinks things with distance.
    m[11] = -1.0f;
    m[14] = static_cast<GLfloat>(2.0 * farPlane * nearPlane / (nearPlane - farPlane));
    return m;
}

void expectMatrixNear(const Matrix& actual, const Matrix& expected) {
    // The tolerance is absolute and leaves room for float rounding between GL's arithmetic and the
    // doubles used here.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "element " << i;
}

const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class GlStateTest : public ::testing::Test {
  protected:
    // The tests write to the global settings, so the core state is reset before each one. The
    // context must exist before the first GL call, and the pixel checks count on its 64 x 48 size.
    void SetUp() override {
        resetCoreState();
        p.makeOffscreenContext(64, 48);
    }
    TestPlatform p;
    GlViewState scene;
};

// The viewport is x, y, width, height, in the order GL_VIEWPORT returns them.
struct ResizeCase {
    int width, height;
    std::array<GLint, 4> viewport;
    double aspect;
};

TEST_F(GlStateTest, ResizeSetsViewportAndPerspective) {
    const std::vector<ResizeCase> cases = {
        {64, 48, {0, 0, 64, 48}, 64.0 / 48.0},
        {1366, 768, {0, 0, 1366, 768}, 1366.0 / 768.0},
        {100, 0, {0, 0, 100, 1}, 100.0},  // a flat window counts as one row
    };
    for (const ResizeCase& size : cases) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // Leaves a translation in the modelview matrix, so the identity check below passes only if
        // resize loads it anew.
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(1.0f, 2.0f, 3.0f);

        resize(scene, size.width, size.height);

        // The size is stored as given: for 100 x 0 the stored height stays 0, and only the
        // viewport and the aspect use 1.
        EXPECT_EQ(scene.viewportWidth, size.width);
        EXPECT_EQ(scene.viewportHeight, size.height);
        EXPECT_EQ(currentViewport(), size.viewport);
        expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX), perspective(size.aspect));
        expectMatrixNear(currentMatrix(GL_MODELVIEW_MATRIX), identity);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

TEST_F(GlStateTest, Begin3dUsesTheStoredSizeAndKeepsTheViewport) {
    // The stored height is 0, so begin3d has to count it as one row itself: 200 / 1 gives the
    // aspect 200. The 10 x 10 viewport set next would give 1 if it were used instead.
    resize(scene, 200, 0);
    glViewport(0, 0, 10, 10);
    glDisable(GL_DEPTH_TEST);

    begin3d(scene);

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(currentViewport(), (std::array<GLint, 4>{0, 0, 10, 10}));
    expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX), perspective(200.0));
    expectMatrixNear(currentMatrix(GL_MODELVIEW_MATRIX), identity);
}

TEST_F(GlStateTest, Begin2dSpansTheConfiguredSizeNotTheClient) {
    // Differs from the 64 x 48 client, so the projection shows which of the two sizes it came
    // from.
    settings.width = 200;
    settings.height = 100;
    resize(scene, 64, 48);
    // Sets both the scene's flags and the matching GL state, so that begin2d has lighting and line
    // mode to turn off.
    scene.lightingOn = true;
    scene.wireframe = true;
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    begin2d(scene);
    // The lower-left quarter of the configured area: a quarter of the client area.
    glColor3f(1, 1, 1);
    // 100 of 200 units across and 50 of 100 up cover 32 x 24 client pixels. Hence (30, 22) is
    // white, while (34, 5) to the right and (5, 26) above stay black.
    glRectf(0.0f, 0.0f, 100.0f, 50.0f);
    glFinish();

    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    // Maps x from 0 to 200 and y from 0 to 100 onto -1 to 1: x = 200 gives 200 * 2 / 200 - 1 = 1.
    expectMatrixNear(currentMatrix(GL_PROJECTION_MATRIX),
                     {2.0f / 200, 0, 0, 0, 0, 2.0f / 100, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1});
    EXPECT_EQ(p.pixel(5, 5), (Rgb{255, 255, 255}));
    EXPECT_EQ(p.pixel(30, 22), (Rgb{255, 255, 255}));
    EXPECT_EQ(p.pixel(34, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(p.pixel(5, 26), (Rgb{0, 0, 0}));
}

TEST_F(GlStateTest, StartUpViewportIsTheClientInAWindowAndTheSettingsInFullscreen) {
    settings.width = 800;
    settings.height = 600;
    // Only the reported client size changes here, not the context, which is enough because the
    // test reads back the viewport numbers and draws nothing.
    p.clientWidth = 640;
    p.clientHeight = 480;

    p.fullscreenWindow = false;
    initGlState(scene);
    EXPECT_EQ(currentViewport(), (std::array<GLint, 4>{0, 0, 640, 480}));

    p.fullscreenWindow = true;
    initGlState(scene);
    EXPECT_EQ(currentViewport(), (std::array<GLint, 4>{0, 0, 800, 600}));
    EXPECT_EQ(scene.viewportWidth, 800);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

struct ExtensionCase {
    const char* list;
    const char* name;
    bool found;
};

TEST(HasExtension, FindsWholeLinesOnly) {
    const char* edgeClamp = "GL_ARB_multitexture\nGL_SGIS_texture_edge_clamp\nGL_EXT_bgra";
    // A plain substring search would wrongly find GL_EXT_bgr and EXT_bgra inside GL_EXT_bgra, so a
    // match has to begin and end at a line feed or at an end of the list.
    const std::vector<ExtensionCase> cases = {
        {edgeClamp, "GL_SGIS_texture_edge_clamp", true},
        {edgeClamp, "GL_SGI_texture_edge_clamp", false},
        {edgeClamp, "GL_EXT_texture_edge_clamp", false},
        {edgeClamp, "GL_ARB_multitexture", true},  // first entry
        {edgeClamp, "GL_EXT_bgra", true},          // last entry, no trailing line feed
        {"GL_ARB_multitexture\nGL_EXT_bgra\n", "GL_EXT_bgra", true},  // with one
        {"GL_EXT_bgra", "GL_EXT_bgra", true},
        {edgeClamp, "GL_EXT_bgr", false},    // a prefix of an entry
        {edgeClamp, "GL_EXT_bgraX", false},  // longer than the last entry
        {edgeClamp, "EXT_bgra", false},      // a suffix of an entry
        {"\n\nGL_EXT_bgra\n\n", "GL_EXT_bgra", true},
        {"\n\nGL_EXT_bgra\n\n", "", false},  // an empty line equals no name
        {"", "", false},
        {"", "GL_EXT_bgra", false},
        {nullptr, "GL_EXT_bgra", false},
    };
    for (const ExtensionCase& extension : cases) {
        SCOPED_TRACE(testing::Message() << '"' << extension.name << "\" in \""
                                        << (extension.list ? extension.list : "(null)") << '"');
        EXPECT_EQ(hasExtension(extension.list, extension.name), extension.found);
    }
}

}  // namespace
