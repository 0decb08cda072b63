// Vertex normals from triangles: the normal at a vertex is the normalised sum of the face
// vectors of the triangles that use it, so larger faces weigh more. The 3DS and OBJ models
// share it.
#pragma once

#include <vector>

#include "core/vector.h"
#include "models/model_3ds.h"

// One normal per vertex. A face naming a vertex twice counts once for it; a face naming a
// vertex outside `vertices` is left out. A vertex that no face uses, or whose face vectors
// cancel out, gets (0, 0, 0).
std::vector<Vector3> areaWeightedVertexNormals(const std::vector<Vector3>& vertices,
                                               const std::vector<MeshFace>& faces);

// `v` divided by its length, or (0, 0, 0) when it has no usable length.
Vector3 unitOrZero(const Vector3& v);
