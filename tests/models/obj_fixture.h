// Shared by the OBJ tests: the square from (-1, -1) to (1, 1) in the z = 0 plane as four
// vertices, and the area the triangles a part was cut into cover in that plane.
#pragma once

#include <cstddef>

#include "models/obj_model.h"

inline const char* squareVertices = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n";

// The area of the part's triangles in the z = 0 plane, each signed by the way it runs:
// positive counter-clockwise.
inline double signedArea(const ObjPart& part) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < part.triangleCorners(); i += 3) {
        const Vector3& a = part.positions[i];
        const Vector3& b = part.positions[i + 1];
        const Vector3& c = part.positions[i + 2];
        area += ((double(b.x) - a.x) * (double(c.y) - a.y) -
                 (double(b.y) - a.y) * (double(c.x) - a.x)) /
                2;
    }
    return area;
}
