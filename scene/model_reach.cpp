// The reach of each kind of model: the farthest vertex from the origin. Every face is flat
// between its vertices, so no point of it lies farther out.
#include "scene/model_reach.h"

#include <algorithm>

#include "core/vector_math.h"
#include "models/ring.h"

float dxfReach(const DxfModel& model) {
    float reach = 0.0f;
    for (const DxfLayer& layer : model.layers) {
        for (const DxfFace& face : layer.faces) {
            for (const Vector3& corner : face.corners) reach = std::max(reach, length(corner));
        }
    }
    return reach;
}

float meshReach(const Model3ds& model) {
    float reach = 0.0f;
    for (const MeshObject& object : model.objects) {
        for (const Vector3& vertex : object.vertices) reach = std::max(reach, length(vertex));
    }
    return reach;
}

float ringReach(int rings, int segments) {
    float reach = 0.0f;
    for (int ring = 0; ring <= rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment)
            reach = std::max(reach, length(ringPoint(ring, segment, rings, segments)));
    }
    return reach;
}
