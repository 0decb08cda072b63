// Whether a model's triangles close up into the surface of a solid: every edge joins exactly
// two triangles that run along it in opposite directions. Such a surface hides nothing when
// its back faces are left out of a silhouette seen from outside it, which is what the
// shadow's render relies on when it culls them.
#pragma once

#include <array>
#include <vector>

#include "core/vector.h"

class DxfModel;
class Model3ds;

using Triangle = std::array<Vector3, 3>;

// Corners are joined where their positions are equal. A triangle with two equal corners has
// no area and is left out, as are its edges.
bool isClosedSurface(const std::vector<Triangle>& triangles);

// The triangles each model draws, over all its layers or objects.
bool isClosedSurface(const DxfModel& model);
bool isClosedSurface(const Model3ds& model);
