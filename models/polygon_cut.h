// Cutting a polygon face into triangles that keep its outline. A convex face is fanned; any
// other (concave, shaped like a ring or a letter, crossing itself, or walking its outline more
// than once) is cut by GLU's polygon tessellator on the face's own best-fit plane. Each
// triangle corner says whether the triangle's edge from it lies on the face's outline, so that
// a wireframe drawing shows the outline and not the cut. Any model kind whose faces may have
// more than three corners can use it.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vector.h"

// A point the cut adds where the outline crosses itself. It lies between up to four corners
// of the polygon, or points added before it (numbered as in PolygonCutter::triangles), whose
// other attributes (normal, texture coordinate, colour) it takes mixed by `weights`; unused
// entries weigh 0.
struct AddedCutPoint {
    Vector3 position;
    std::array<std::uint32_t, 4> from = {0, 0, 0, 0};
    std::array<float, 4> weights = {0, 0, 0, 0};
};

class PolygonCutter {
  public:
    PolygonCutter() = default;
    ~PolygonCutter();
    PolygonCutter(const PolygonCutter&) = delete;
    PolygonCutter& operator=(const PolygonCutter&) = delete;

    // Cuts the polygon through the `count` corners at `corners`, in order. A corner at the
    // position of the one before it, and a corner at no finite position, is left out of the
    // outline; triangles of no area are dropped, but for those that carry an edge of the
    // outline where corners stand in one line. Every triangle runs the way the polygon runs
    // about its best-fit plane (Newell's normal), so that its front stays the face's front.
    // The results below hold until the next cut.
    void cut(const Vector3* corners, std::size_t count);

    // Three numbers a triangle: a corner of the polygon (0 to count - 1), or count + n for the
    // n-th added point.
    std::vector<std::uint32_t> triangles;
    // One flag a triangle corner, as glEdgeFlagPointer takes them: GL_TRUE when the edge from
    // this corner to the triangle's next one is part of the face's outline, GL_FALSE when it
    // is a cut through the face.
    std::vector<GLboolean> outline;
    std::vector<AddedCutPoint> added;

  private:
    struct Tessellation;

    void keepCorners(const Vector3* corners, std::size_t count);
    void flatten();
    double turnAt(std::size_t i) const;
    bool fanConvex();
    bool fanDart();
    bool crossesItselfOften();
    double edgeLow(std::size_t edge, int axis) const;
    double edgeHigh(std::size_t edge, int axis) const;
    void sortEdges(int axis);
    std::size_t overlappingPairs(int axis, std::size_t most) const;
    bool edgesCross(std::size_t a, std::size_t b) const;
    void fan(std::size_t first);
    void tessellate();
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                     const std::array<GLboolean, 3>& edges, bool keepOutline = false);
    const Vector3& positionOf(std::uint32_t corner) const;

    const Vector3* input = nullptr;
    std::size_t inputCount = 0;
    std::vector<std::uint32_t> kept;  // the corners of the outline that take part
    std::array<double, 3> normal{};   // Newell's normal of the kept outline, not unit length
    std::vector<std::array<double, 2>> flat;  // the kept corners in the outline's plane
    std::vector<std::uint32_t> edgeOrder;     // the outline's edges, for the crossing sweep
    std::vector<double> edgeLows;             // where each of them starts along the sweep
    std::vector<GLdouble> coordinates;        // the kept corners for the tessellator, three each
    GLUtesselator* tessellator = nullptr;     // made at the first face that needs it
    // The tessellator's output as it comes: the flag for the next vertex's edge, and the
    // corners of the triangle under way.
    GLboolean edge = GL_TRUE;
    std::array<std::uint32_t, 3> pending{};
    std::array<GLboolean, 3> pendingEdges{};
    int pendingCount = 0;
    bool failed = false;  // the tessellator reported an error
};
