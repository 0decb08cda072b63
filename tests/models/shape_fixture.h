// Shared by the tests of the procedural shapes: an offscreen buffer under an orthographic
// view, the pixels it holds, and the vertices a drawing sends, read back from GL's feedback.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/vector.h"
#include "tests/models/model_test.h"
#include "tests/support/test_platform.h"

inline void expectNear(const Vector3& got, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

// An offscreen buffer under a projection that maps -4..4 on each axis onto 64 x 64 pixels:
// 8 pixels a unit, the origin at the centre.
class ShapeDrawingTest : public ModelTest {
  protected:
    ShapeDrawingTest() : ModelTest("lumevra-shape-") {}
    void SetUp() override {
        ModelTest::SetUp();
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

    // Pixels whose centre lies at a distance from the centre of the view for which `drawn`
    // says the opposite of what the buffer holds: `drawn` gives 1 for drawn, 0 for not drawn
    // and -1 for either (near an edge).
    template <typename Expected>
    int wrongPixels(Expected drawn) const {
        glFinish();
        int wrong = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                float a = (x + 0.5f) / 8 - 4;
                float b = (y + 0.5f) / 8 - 4;
                int expected = drawn(std::sqrt(a * a + b * b));
                if (expected < 0) continue;
                wrong += (platform.pixel(x, y)[0] == 255) != (expected == 1);
            }
        }
        return wrong;
    }
};

struct FeedbackVertex {
    float x, y, z;  // window coordinates
    float s, t;     // texture coordinates
    float red;
};

// The vertices of every primitive that `draw` sends, from GL's feedback mode.
template <typename Draw>
std::vector<FeedbackVertex> feedbackFrom(Draw draw) {
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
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

// The vertices of the feedback that lie at `point` under the current matrices and viewport.
inline std::vector<FeedbackVertex> verticesAt(const std::vector<FeedbackVertex>& vertices,
                                              const Vector3& point) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x, y, z;
    gluProject(point.x, point.y, point.z, modelview, projection, viewport, &x, &y, &z);
    std::vector<FeedbackVertex> found;
    for (const FeedbackVertex& v : vertices)
        if (std::abs(v.x - x) < 1e-3 && std::abs(v.y - y) < 1e-3 && std::abs(v.z - z) < 1e-5)
            found.push_back(v);
    return found;
}

// One white diffuse light, GL_LIGHT0, and nothing else: no ambient light and a white diffuse
// material, so a vertex's red is max(n . l, 0) for its normal n and the light's direction l.
inline void lightDiffuseOnly(const GLfloat direction[4]) {
    const GLfloat none[4] = {0, 0, 0, 1};
    const GLfloat full[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, full);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}
