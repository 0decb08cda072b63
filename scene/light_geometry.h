// The projector's geometry: the light, the coloured glass pane in front of it and the
// light-spot sprite around it, all taken from a camera pose; the eye planes that cast the
// stained-glass image from that pose with the spread set by the glass distance; the plane
// that keeps the image off everything behind the light; the light's own view for the shadow;
// and the edges of the projector's frustum up to the room.
#pragma once

#include <array>

#include "camera/camera.h"
#include "core/vector.h"
#include "models/dxf_model.h"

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

// How far in front of the light a point must be to receive the image, in world units: at the
// light itself q is 0 and the image's coordinates are meaningless. The light's view starts
// there too.
inline constexpr double lightClearance = 1e-3;

// The clip plane (a, b, c, e) in the projector's eye space, for glClipPlane, that keeps what
// lies in front of the light by more than a hair.
using ClipPlane = std::array<double, 4>;
ClipPlane frontOfLightPlane();

// The projection of the light's view, in OpenGL's column-major order: a point of the
// projector's eye space lands, in a square viewport, at the window position (s/q, t/q) that
// eyePlanes gives it, so a picture drawn through it lines up with the projected image texel
// for texel. Points behind the light are clipped.
Matrix4 lightViewProjection(float glassDistance);

// The far ends of the frustum's four edges: from the light at `light` along the directions
// where the image's coordinates are (0, 0), (1, 0), (1, 1) and (0, 1), to the first face of
// `room` each meets (or `farthest` along it if it meets none). False when the glass distance
// is so small that the frustum opens to the whole half-space and has no edges.
bool frustumEdgeEnds(const Matrix4& projectorInverse, const Vector3& light, float glassDistance,
                     const DxfModel& room, float farthest, std::array<Vector3, 4>& ends);
