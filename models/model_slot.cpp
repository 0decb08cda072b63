// Fitting a model into the model slot: two passes over its points (bounds, then the radius
// around their middle) and, only when needed, one pass that moves and scales them.
#include "models/model_slot.h"

#include <algorithm>
#include <cmath>

#include "core/vector_math.h"
#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "models/obj_model.h"

namespace {

// A model made to touch the slot's sphere, as the shipped tetrahedron is, has corners at 3 up
// to the rounding of their decimal text: those still fit.
constexpr float slotReach = modelSlotRadius * 1.0001f;

// How a model's points are moved: p becomes (p - centre) * scale.
struct SlotFit {
    Vector3 centre;
    float scale = 1.0f;
};

// Two passes over the points: `add` each (the bounds, and whether all fit), then, when they
// do not, `measure` each (the radius around the bounds' middle). Sums and squares are taken in
// double, so that coordinates near the float range do not overflow.
class SlotFitter {
  public:
    void add(const Vector3& point);
    void measure(const Vector3& point);
    bool fitsAlready() const { return fits; }
    SlotFit fit() const;
    SlotFit fill() const;

  private:
    Vector3 centre() const;

    bool any = false;
    bool fits = true;
    Vector3 low, high;
    double radiusSquared = 0.0;
};

bool finite(const Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The model's points, each visited by `visit`, which may change them.
template <typename Visit>
void forEachPoint(Model3ds& model, Visit visit) {
    for (MeshObject& object : model.objects)
        for (Vector3& vertex : object.vertices) visit(vertex);
}

// A user's DXF lines are fitted with its faces.
template <typename Visit>
void forEachPoint(DxfModel& model, Visit visit) {
    for (DxfLayer& layer : model.layers) {
        for (DxfFace& face : layer.faces)
            for (Vector3& corner : face.corners) visit(corner);
        for (DxfLine& line : layer.lines)
            for (Vector3& end : line.ends) visit(end);
    }
}

template <typename Visit>
void forEachPoint(ObjModel& model, Visit visit) {
    for (ObjPart& part : model.parts)
        for (Vector3& position : part.positions) visit(position);
}

// Moving and scaling uniformly changes no face's orientation, so the stored normals stay
// right.
template <typename Model>
void moveIntoSlot(Model& model, const SlotFit& fit) {
    forEachPoint(model, [&](Vector3& p) { p = (p - fit.centre) * fit.scale; });
}

// A DXF model's drawing arrays hold copies of its corners and ends: they are moved with them,
// by the same arithmetic on the same values, which gives what making them again would give
// without cutting every face once more.
void moveIntoSlot(DxfModel& model, const SlotFit& fit) {
    auto moved = [&](Vector3& p) { p = (p - fit.centre) * fit.scale; };
    forEachPoint(model, moved);
    for (DxfLayer& layer : model.layers) {
        for (Vector3& p : layer.drawPositions) moved(p);
        for (Vector3& p : layer.linePositions) moved(p);
    }
}

template <typename Model>
bool fitModel(Model& model) {
    SlotFitter fitter;
    forEachPoint(model, [&](const Vector3& p) { fitter.add(p); });
    if (fitter.fitsAlready()) return false;
    forEachPoint(model, [&](const Vector3& p) { fitter.measure(p); });
    moveIntoSlot(model, fitter.fit());
    return true;
}

template <typename Model>
void fillSlot(Model& model) {
    SlotFitter fitter;
    forEachPoint(model, [&](const Vector3& p) { fitter.add(p); });
    forEachPoint(model, [&](const Vector3& p) { fitter.measure(p); });
    moveIntoSlot(model, fitter.fill());
}

void SlotFitter::add(const Vector3& p) {
    if (!finite(p)) return;
    if (dot(p, p) > slotReach * slotReach) fits = false;
    if (!any) {
        low = high = p;
        any = true;
        return;
    }
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

Vector3 SlotFitter::centre() const {
    auto middle = [](float a, float b) { return static_cast<float>((double{a} + b) / 2); };
    return {middle(low.x, high.x), middle(low.y, high.y), middle(low.z, high.z)};
}

void SlotFitter::measure(const Vector3& p) {
    if (!finite(p)) return;
    Vector3 c = centre();
    double dx = double{p.x} - c.x, dy = double{p.y} - c.y, dz = double{p.z} - c.z;
    radiusSquared = std::max(radiusSquared, dx * dx + dy * dy + dz * dz);
}

SlotFit SlotFitter::fit() const {
    double radius = std::sqrt(radiusSquared);
    double scale = radius > modelSlotRadius ? modelSlotRadius / radius : 1.0;
    return {centre(), static_cast<float>(scale)};
}

// A radius that scaling up would blow beyond the float range (or a radius of 0) leaves the
// model its size.
SlotFit SlotFitter::fill() const {
    double radius = std::sqrt(radiusSquared);
    float scale = radius > 0.0 ? static_cast<float>(modelSlotRadius / radius) : 1.0f;
    if (!std::isfinite(scale)) scale = 1.0f;
    return {centre(), scale};
}

}  // namespace

bool fitIntoModelSlot(Model3ds& model) {
    return fitModel(model);
}

bool fitIntoModelSlot(DxfModel& model) {
    return fitModel(model);
}

bool fitIntoModelSlot(ObjModel& model) {
    return fitModel(model);
}

void fillModelSlot(Model3ds& model) {
    fillSlot(model);
}

void fillModelSlot(DxfModel& model) {
    fillSlot(model);
}

void fillModelSlot(ObjModel& model) {
    fillSlot(model);
}
