// Light, glass pane and light-spot corners from the projector's pose, the planes of the
// eye-linear texture coordinates of the projected image, the clip plane at the light, the
// light's view for the shadow, and the frustum's edges cast against the room.
#include "scene/light_geometry.h"

#include <cmath>

#include "core/vector_math.h"

namespace {

constexpr float paneDistancePerGlassDistance = 0.08f;  // the pane hangs 0.08 d before the light
constexpr float paneHalfSide = 0.4f;                   // world units
constexpr float spotHalfSide = 0.2f;                   // world units
constexpr float imageSlopePerGlassDistance = 5.0f;     // the image's rim: |x| = (5 / d) (-z)
constexpr float lightViewFar = 1000.0f;                // world units, beyond any room

Vector3 offset(const Vector3& base, const Vector3& r, float alongRight, const Vector3& u,
               float alongUp) {
    return {base.x + alongRight * r.x + alongUp * u.x, base.y + alongRight * r.y + alongUp * u.y,
            base.z + alongRight * r.z + alongUp * u.z};
}

// A square of the given half side about `centre` in the plane of right and up.
std::array<Vector3, 4> square(const Vector3& centre, const Camera& c, float half) {
    return {offset(centre, c.right, -half, c.up, -half), offset(centre, c.right, half, c.up, -half),
            offset(centre, c.right, half, c.up, half), offset(centre, c.right, -half, c.up, half)};
}

// The direction `v` of the projector's eye space in world space, under its inverse view.
Vector3 toWorld(const Matrix4& m, const Vector3& v) {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Distance along `direction` (unit length) from `origin` to the triangle a, b, c, or a
// negative number if the ray misses it (Moller and Trumbore's test).
float rayTriangleDistance(const Vector3& origin, const Vector3& direction, const Vector3& a,
                          const Vector3& b, const Vector3& c) {
    Vector3 edge1 = b - a;
    Vector3 edge2 = c - a;
    Vector3 p = cross(direction, edge2);
    float determinant = dot(edge1, p);
    if (std::fabs(determinant) < 1e-12f) return -1.0f;  // the ray runs along the triangle
    Vector3 fromA = origin - a;
    float u = dot(fromA, p) / determinant;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    Vector3 q = cross(fromA, edge1);
    float v = dot(direction, q) / determinant;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return dot(edge2, q) / determinant;
}

// The nearest face of `room` in front of `origin` along `direction`, drawn as the room draws
// it: the strip 2, 1, 3, 4 gives the triangles (2, 1, 3) and (1, 3, 4).
float distanceToRoom(const Vector3& origin, const Vector3& direction, const DxfModel& room,
                     float farthest) {
    float nearest = farthest;
    for (const DxfLayer& layer : room.layers) {
        for (const DxfFace& face : layer.faces) {
            const auto& c = face.corners;
            for (float t : {rayTriangleDistance(origin, direction, c[1], c[0], c[2]),
                            rayTriangleDistance(origin, direction, c[0], c[2], c[3])}) {
                if (t > 0.0f && t < nearest) nearest = t;
            }
        }
    }
    return nearest;
}

}  // namespace

ProjectorGeometry projectorGeometry(const Camera& camera, float glassDistance) {
    const Vector3& p = camera.position;
    const Vector3& d = camera.direction;
    float k = paneDistancePerGlassDistance * glassDistance;
    Vector3 paneCentre = {p.x + k * d.x, p.y + k * d.y, p.z + k * d.z};

    ProjectorGeometry g;
    g.lightPosition = {p.x, p.y, p.z, 1.0f};
    g.glassCorners = square(paneCentre, camera, paneHalfSide);
    g.spotCorners = square(p, camera, spotHalfSide);
    return g;
}

EyePlanes eyePlanes(float glassDistance) {
    // In the projector's eye space these give s/q = 0.5 + 0.1 d x / -z and t/q likewise: the
    // image fills the pyramid |x|, |y| <= (5 / d) (-z).
    float inverse = 1.0f / glassDistance;
    if (std::isfinite(inverse)) {
        return {{0.1f, 0.0f, -0.5f * inverse, 0.0f},
                {0.0f, 0.1f, -0.5f * inverse, 0.0f},
                {0.0f, 0.0f, -inverse, 0.0f}};
    }
    // A glass distance of 0 (or one so small that its inverse overflows) would put infinite
    // numbers into GL. Scaling all three planes by d leaves s/q and t/q unchanged for every
    // other d, and at d = 0 gives the limit of the image as d shrinks: the pyramid opens to
    // the whole half-space and every point receives the image's centre.
    return {{0.0f, 0.0f, -0.5f, 0.0f}, {0.0f, 0.0f, -0.5f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f}};
}

ClipPlane frontOfLightPlane() {
    return {0.0, 0.0, -1.0, -lightClearance};
}

// x and y of the clip coordinates are 2 s - q and 2 t - q of the eye planes scaled by d, and w
// is their q: the same s/q and t/q for every d, with w = -z growing in front of the light
// whatever the sign of d, and no infinity at d = 0 (everything then lands on the centre, as
// the image's centre then falls everywhere). z is the usual perspective depth, here only to
// clip at the light and far beyond the room.
Matrix4 lightViewProjection(float glassDistance) {
    float spread = glassDistance / imageSlopePerGlassDistance;  // the rim to x = ±w
    // A glass distance that is not a number, or infinite, gives the image's centre everywhere,
    // as the eye planes then do (or nothing a float can show), rather than NaN in the matrix.
    if (!std::isfinite(spread)) spread = 0.0f;
    const float near = static_cast<float>(lightClearance);
    const float far = lightViewFar;
    Matrix4 m{};
    m[0] = spread;
    m[5] = spread;
    m[10] = -(far + near) / (far - near);
    m[11] = -1.0f;
    m[14] = -2.0f * far * near / (far - near);
    return m;
}

bool frustumEdgeEnds(const Matrix4& projectorInverse, const Vector3& light, float glassDistance,
                     const DxfModel& room, float farthest, std::array<Vector3, 4>& ends) {
    float slope = imageSlopePerGlassDistance / glassDistance;
    if (!std::isfinite(slope)) return false;
    // In image order from (0, 0): left bottom, right bottom, right top, left top. A negative
    // glass distance mirrors the image, and the signs follow it through the slope.
    const float sides[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        Vector3 edge = toWorld(projectorInverse, {sides[i][0] * slope, sides[i][1] * slope, -1.0f});
        edge = edge / length(edge);
        ends[i] = light + edge * distanceToRoom(light, edge, room, farthest);
    }
    return true;
}
