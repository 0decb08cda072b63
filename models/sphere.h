// A sphere drawn from vertex arrays, with outward normals and a latitude-longitude texture
// mapping.
#pragma once

#include "core/vector.h"

// Centred at the origin, y up; `bands` latitude bands in each hemisphere, `slices` steps around
// the y axis. Changes no GL state beyond the current normal and texture coordinate; the
// arrays are enabled for the draw only.
void drawSphere(float radius, int bands, int slices);

// One vertex of the sphere's grid: latitude in degrees (-90 south pole, 90 north pole) and
// longitude in degrees (0 on +z, 90 on +x).
struct SphereVertex {
    Vector3 position;
    Vector3 normal;  // the position made unit length, or (0, 0, 0) at the centre
};
SphereVertex sphereVertex(float radius, float latitude, float longitude);
