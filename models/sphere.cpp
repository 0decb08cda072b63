// The procedural sphere: its vertices worked out once for a set of parameters and sent from
// arrays.
#include "models/sphere.h"

#include <GL/gl.h>

#include <cmath>

#include "core/vector_math.h"
#include "models/shape_arrays.h"

namespace {

constexpr float radiansPerDegree = 3.14159265f / 180.0f;

// The sphere's vertices for one set of parameters, band after band, each band the strip of
// its lower and upper vertex at every longitude. Made on the first call with those parameters
// and kept, so a frame sends the same arrays again and allocates nothing; GL_TRIANGLE_STRIP
// draws of them give exactly the strips the vertices would give one by one.
struct SphereArrays {
    float radius = 0.0f;
    int bands = 0;  // 0 while nothing was made
    int slices = 0;
    ShapeArrays shape;
};

SphereArrays arrays;

// One band between two latitudes, lower vertex first at each longitude; the seam on +z
// carries s = 0 at its start and s = 1 at its end.
void addBand(float radius, float lower, float upper, float tLower, float tUpper, int slices) {
    for (int k = 0; k <= slices; ++k) {
        float longitude = 360.0f * static_cast<float>(k) / static_cast<float>(slices);
        float s = static_cast<float>(k) / static_cast<float>(slices);
        SphereVertex below = sphereVertex(radius, lower, longitude);
        SphereVertex above = sphereVertex(radius, upper, longitude);
        arrays.shape.add(below.position, below.normal, s, tLower);
        arrays.shape.add(above.position, above.normal, s, tUpper);
    }
}

void buildSphere(float radius, int bands, int slices) {
    arrays.radius = radius;
    arrays.bands = bands;
    arrays.slices = slices;
    arrays.shape.clear();
    const float bandDegrees = 90.0f / static_cast<float>(bands);
    const float rows = 2.0f * static_cast<float>(bands);
    for (int i = -bands; i < bands; ++i) {
        float lower = 90.0f * static_cast<float>(i) / static_cast<float>(bands);
        float tLower = static_cast<float>(i + bands) / rows;
        float tUpper = static_cast<float>(i + bands + 1) / rows;
        addBand(radius, lower, lower + bandDegrees, tLower, tUpper, slices);
    }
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
    if (arrays.radius != radius || arrays.bands != bands || arrays.slices != slices)
        buildSphere(radius, bands, slices);
    const GLsizei bandVertices = 2 * (slices + 1);
    arrays.shape.draw([&] {
        for (int band = 0; band < 2 * bands; ++band)
            glDrawArrays(GL_TRIANGLE_STRIP, band * bandVertices, bandVertices);
    });
}
