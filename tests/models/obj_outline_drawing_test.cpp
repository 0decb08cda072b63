// How faces, lines and points of an OBJ model come out in real pixels on an offscreen
// context: a face keeps its outline when filled (a ring's hole and a letter's notches stay
// clear), its wireframe is that outline alone (no cut through it shows), and lines and points
// are drawn in their material's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/drawing_mode.h"
#include "models/obj_model.h"
#include "tests/models/model_test.h"
#include "tests/support/test_platform.h"

namespace {

constexpr int side = 128;  // pixels of the square frame

using Point = std::pair<double, double>;
using Outline = std::vector<Point>;

Outline ring(int segments, double outer, double inner) {
    Outline corners;
    for (int i = 0; i <= segments; ++i)
        corners.push_back(
            {outer * std::cos(2 * M_PI * i / segments), outer * std::sin(2 * M_PI * i / segments)});
    for (int i = 0; i <= segments; ++i)
        corners.push_back({inner * std::cos(-2 * M_PI * i / segments),
                           inner * std::sin(-2 * M_PI * i / segments)});
    return corners;
}

// The face as one OBJ face in the z = 0 plane, in the material "paint".
std::string faceObj(const Outline& corners) {
    std::string obj = "mtllib paint.mtl\nusemtl paint\n";
    for (const auto& [x, y] : corners)
        obj += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    obj += "f";
    for (std::size_t i = 1; i <= corners.size(); ++i) obj += " " + std::to_string(i);
    return obj + "\n";
}

// Whether the outline goes round the point (the nonzero winding rule).
bool inside(const Outline& corners, const Point& p) {
    int winding = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        const double side = (b.first - a.first) * (p.second - a.second) -
                            (p.first - a.first) * (b.second - a.second);
        if (a.second <= p.second && b.second > p.second && side > 0) ++winding;
        if (a.second > p.second && b.second <= p.second && side < 0) --winding;
    }
    return winding != 0;
}

double distanceToOutline(const Outline& corners, const Point& p) {
    double nearest = INFINITY;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        const double dx = b.first - a.first, dy = b.second - a.second;
        const double length = dx * dx + dy * dy;
        double t =
            length > 0 ? ((p.first - a.first) * dx + (p.second - a.second) * dy) / length : 0;
        t = std::clamp(t, 0.0, 1.0);
        nearest =
            std::min(nearest, std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy));
    }
    return nearest;
}

// What a drawing of a face shows, away from its outline by more than a pixel and a half.
struct Comparison {
    int filledOutside = 0;  // pixels drawn where the face is not
    int emptyInside = 0;    // pixels not drawn where the face is
    int drawn = 0;          // pixels drawn anywhere
};

}  // namespace

class ObjOutlineDrawingTest : public ModelTest {
  protected:
    ObjOutlineDrawingTest() : ModelTest("lumevra-obj-outline-", side) {}
    void SetUp() override {
        ModelTest::SetUp();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        ModelTest::TearDown();
    }

    // Draws the model over black, the square from (-extent, -extent) to (extent, extent)
    // filling the frame, faces filled or as lines.
    void drawFrame(const ObjModel& model, double extent, GLenum polygons) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-extent, extent, -extent, extent, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPolygonMode(GL_FRONT_AND_BACK, polygons);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        model.draw(drawUntextured);
        glFinish();
    }

    Comparison compare(const Outline& corners, double extent, bool filled) {
        Comparison c;
        const double pixel = 2 * extent / side;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool drawn = platform.pixel(x, y) != black;
                c.drawn += drawn;
                const Point p = {-extent + (x + 0.5) * pixel, -extent + (y + 0.5) * pixel};
                if (distanceToOutline(corners, p) < 1.5 * pixel) continue;
                const bool expected = filled && inside(corners, p);
                c.filledOutside += drawn && !expected;
                c.emptyInside += !drawn && expected;
            }
        return c;
    }
};

TEST_F(ObjOutlineDrawingTest, FacesKeepTheirOutlineFilledAndInWireframe) {
    const struct {
        const char* name;
        Outline corners;
        double extent;
    } cases[] = {
        {"a thin ring of 48 corners", ring(24, 1.0, 0.8), 1.1},
        {"a U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3.2},
        {"an L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3.2},
        {"a comb",
         {{0, 0},
          {5, 0},
          {5, 3},
          {4, 3},
          {4, 1},
          {3, 1},
          {3, 3},
          {2, 3},
          {2, 1},
          {1, 1},
          {1, 3},
          {0, 3}},
         5.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObjModel model(faceObj(c.corners), "newmtl paint\nKd 1 1 1\n", "face.obj");
        ASSERT_EQ(model.parts.size(), 1u);
        drawFrame(model, c.extent, GL_FILL);
        const Comparison filled = compare(c.corners, c.extent, true);
        EXPECT_EQ(filled.filledOutside, 0);
        EXPECT_EQ(filled.emptyInside, 0);
        drawFrame(model, c.extent, GL_LINE);
        const Comparison lines = compare(c.corners, c.extent, false);
        EXPECT_EQ(lines.filledOutside, 0);
        EXPECT_GT(lines.drawn, side);  // the outline itself is drawn
    }
}

// Lines and points of a model of nothing else show in their material's colour, lines 2
// pixels wide and points 5 across; the current line width and point size are left as found.
TEST_F(ObjOutlineDrawingTest, LinesAndPointsAreDrawnInTheirColour) {
    ObjModel model(
        "mtllib m.mtl\nv -1 -0.5 0\nv 1 -0.5 0\nv 0.5 0.5 0\nusemtl red\nl 1 2\n"
        "usemtl green\np 3\n",
        "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\n", "strokes.obj");
    glLineWidth(1.0f);
    glPointSize(1.0f);
    drawFrame(model, 1.0, GL_LINE);

    int redPixels = 0, greenPixels = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            redPixels += platform.pixel(x, y) == red;
            greenPixels += platform.pixel(x, y) == green;
        }
    // The line runs across the frame at a quarter of its height, two pixels wide.
    EXPECT_EQ(platform.pixel(side / 2, side / 4), red);
    EXPECT_GE(redPixels, 2 * (side - 2));
    EXPECT_LE(redPixels, 2 * side);
    // The point stands at three quarters of the width and height, 5 x 5 pixels.
    EXPECT_EQ(platform.pixel(3 * side / 4, 3 * side / 4), green);
    EXPECT_EQ(greenPixels, 25);
    GLfloat width = 0, size = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(width, 1.0f);
    EXPECT_EQ(size, 1.0f);
}
