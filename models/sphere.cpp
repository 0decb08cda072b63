// The procedural sphere: every call works out and sends all of its vertices anew.
#include "models/sphere.h"

#include <GL/gl.h>

#include <cmath>

#include "core/vector_math.h"

namespace {

constexpr float radiansPerDegree = 3.14159265f / 180.0f;

void sendVertex(const SphereVertex& vertex, float s, float t) {
    glNormal3fv(&vertex.normal.x);
    glTexCoord2f(s, t);
    glVertex3fv(&vertex.position.x);
}

// One band between two latitudes as a triangle strip, lower vertex first at each longitude;
// the seam on +z carries s = 0 at its start and s = 1 at its end.
void drawBand(float radius, float lower, float upper, float tLower, float tUpper, int slices) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= slices; ++k) {
        float longitude = 360.0f * static_cast<float>(k) / static_cast<float>(slices);
        float s = static_cast<float>(k) / static_cast<float>(slices);
        sendVertex(sphereVertex(radius, lower, longitude), s, tLower);
        sendVertex(sphereVertex(radius, upper, longitude), s, tUpper);
    }
    glEnd();
}

}  // namespace

SphereVertex sphereVertex(float radius, float latitude, float longitude) {
    float ringRadius = radius * std::cos(latitude * radiansPerDegree);
    float height = radius * std::sin(latitude * radiansPerDegree);
    float theta = longitude * radiansPerDegree;
    SphereVertex vertex;
    vertex.position = {ringRadius * std::sin(theta), height, ringRadius * std::cos(theta)};
    const Vector3& p = vertex.position;
    float size = length(p);
    if (size != 0.0f) vertex.normal = p / size;
    return vertex;
}

void drawSphere(float radius, int bands, int slices) {
    // No bands means no sphere. Fewer than one slice has no longitude step at all (and a zero
    // would divide by zero), so it draws nothing either.
    if (bands <= 0 || slices < 1) return;
    const float bandDegrees = 90.0f / static_cast<float>(bands);
    const float rows = 2.0f * static_cast<float>(bands);
    for (int i = -bands; i < bands; ++i) {
        float lower = 90.0f * static_cast<float>(i) / static_cast<float>(bands);
        float tLower = static_cast<float>(i + bands) / rows;
        float tUpper = static_cast<float>(i + bands + 1) / rows;
        drawBand(radius, lower, lower + bandDegrees, tLower, tUpper, slices);
    }
}
