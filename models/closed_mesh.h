// Whether a model's triangles close up into the surface of a solid: every edge joins exactly
// two triangles that run along it in opposite directions. Such a surface hides nothing when
// its back faces are left out of a silhouette seen from outside it, which is what the
// shadow's render relies on when it culls them; and seen from outside, its front faces alone
// are what shows, which the frame relies on when it culls the back faces of the model, once
// it knows which way the faces look.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/vector.h"

class DxfModel;
class Model3ds;
class ObjModel;

using Triangle = std::array<Vector3, 3>;

// Corners are joined where their positions are equal. A triangle with two equal corners has
// no area and is left out, as are its edges.
bool isClosedSurface(const std::vector<Triangle>& triangles);

// The same of triangles given as three indices each into `positions`, as a reader keeps them
// before it makes its drawing arrays. An index outside `positions` makes the mesh open.
bool isClosedSurface(const std::vector<Vector3>& positions, std::vector<std::uint32_t> corners);

// Of a closed surface: whether its front faces, counter-clockwise seen from their front, look
// into the solid rather than out of it (the volume they enclose, taken with the sign their
// order gives, is negative).
bool facesLookInward(const std::vector<Triangle>& triangles);

// What culling a model's back faces needs to know of it, decided once when it is read.
struct SurfaceShape {
    bool closed = false;       // the faces close up into a solid's surface
    bool facesInward = false;  // closed, with its front faces looking into the solid
};
SurfaceShape surfaceShapeOf(const std::vector<Triangle>& triangles);

// The triangles each model draws, over all its layers, objects or parts, corners in the order
// they are drawn.
std::vector<Triangle> drawnTriangles(const DxfModel& model);
std::vector<Triangle> drawnTriangles(const Model3ds& model);
std::vector<Triangle> drawnTriangles(const ObjModel& model);
// facesLookInward of the model's drawn triangles, without making them.
bool facesLookInward(const ObjModel& model);
