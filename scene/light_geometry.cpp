// Light, glass pane and light-spot corners from the projector's pose, and the planes of the
// eye-linear texture coordinates of the projected image.
#include "scene/light_geometry.h"

#include <cmath>

namespace {

constexpr float paneDistancePerGlassDistance = 0.08f;  // the pane hangs 0.08 d before the light
constexpr float paneHalfSide = 0.4f;                   // world units
constexpr float spotHalfSide = 0.2f;                   // world units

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
