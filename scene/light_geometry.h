// The projector's geometry: the light, the coloured glass pane in front of it and the
// light-spot sprite around it, all taken from a camera pose; and the eye planes that cast the
// stained-glass image from that pose with the spread set by the glass distance.
#pragma once

#include <array>

#include "camera/camera.h"
#include "core/vector.h"

struct ProjectorGeometry {
    std::array<float, 4> lightPosition{};  // homogeneous, w = 1
    // Both squares run counter-clockwise as seen from the light, from its left bottom corner,
    // matching the texture coordinates (0, 0), (1, 0), (1, 1), (0, 1).
    std::array<Vector3, 4> glassCorners{};
    std::array<Vector3, 4> spotCorners{};
};

// The light at the camera's position, the pane 0.08 * glassDistance along its view.
ProjectorGeometry projectorGeometry(const Camera& camera, float glassDistance);

// Planes (a, b, c, e) of the generated s, t and q texture coordinates.
struct EyePlanes {
    std::array<float, 4> s{};
    std::array<float, 4> t{};
    std::array<float, 4> q{};
};

EyePlanes eyePlanes(float glassDistance);
