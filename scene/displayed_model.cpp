// The shipped models behind the displayed model's interface: how each draws, its colours, its
// reach and its surface.
#include "scene/displayed_model.h"

#include <GL/gl.h>

#include <algorithm>

#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "models/ring.h"
#include "models/sphere.h"
#include "scene/model_reach.h"

namespace {

constexpr int ringRings = 20;
constexpr int ringSegments = 40;
constexpr float sphereRadius = 2.0f;
constexpr int sphereBands = 20;  // per hemisphere
constexpr int sphereSlices = 40;

// The ring and the sphere bind no texture of their own: they take whichever is bound.
class ShownRing : public DisplayedModel {
  public:
    void draw(int) const override { drawRing(ringRings, ringSegments); }
    ModelColours colours() const override { return ModelColours::roomGrey; }
    float reach() const override { return reachOfRing; }
    bool imageOverOwnTextures() const override { return true; }

  private:
    float reachOfRing = ringReach(ringRings, ringSegments);
};

class ShownSphere : public DisplayedModel {
  public:
    void draw(int) const override { drawSphere(sphereRadius, sphereBands, sphereSlices); }
    ModelColours colours() const override { return ModelColours::roomGrey; }
    float reach() const override { return sphereRadius; }
    bool imageOverOwnTextures() const override { return true; }
};

// Drawn in white, which its objects without a material keep.
class ShownTeapot : public DisplayedModel {
  public:
    explicit ShownTeapot(const Model3ds& teapot) : model(teapot), modelReach(meshReach(teapot)) {}
    void draw(int mode) const override {
        glColor3f(1.0f, 1.0f, 1.0f);
        model.draw(mode);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    ModelColours colours() const override { return ModelColours::white; }
    float reach() const override { return modelReach; }
    SurfaceShape surface() const override { return model.surface; }
    bool imageOverOwnTextures() const override { return true; }

  private:
    const Model3ds& model;
    float modelReach;
};

// A layer without a texture is drawn untextured in both passes, twice its colour, where one
// pass would lay the image over its colour once.
class ShownSolid : public DisplayedModel {
  public:
    explicit ShownSolid(const DxfModel& solid) : model(solid), modelReach(dxfReach(solid)) {}
    void draw(int mode) const override { model.draw(mode); }
    ModelColours colours() const override { return ModelColours::roomGrey; }
    float reach() const override { return modelReach; }
    SurfaceShape surface() const override { return model.surface; }
    bool imageOverOwnTextures() const override {
        return std::all_of(model.layers.begin(), model.layers.end(), [](const DxfLayer& layer) {
            return layer.faceCount == 0 || layer.flag;
        });
    }

  private:
    const DxfModel& model;
    float modelReach;
};

class ShownNothing : public DisplayedModel {
  public:
    void draw(int) const override {}
    ModelColours colours() const override { return ModelColours::roomGrey; }
    float reach() const override { return 0.0f; }
    bool imageOverOwnTextures() const override { return false; }
    bool drawsAnything() const override { return false; }
};

}  // namespace

std::unique_ptr<DisplayedModel> shownRing() {
    return std::make_unique<ShownRing>();
}

std::unique_ptr<DisplayedModel> shownSphere() {
    return std::make_unique<ShownSphere>();
}

std::unique_ptr<DisplayedModel> shownTeapot(const Model3ds& teapot) {
    return std::make_unique<ShownTeapot>(teapot);
}

std::unique_ptr<DisplayedModel> shownSolid(const DxfModel& solid) {
    return std::make_unique<ShownSolid>(solid);
}

std::unique_ptr<DisplayedModel> shownNothing() {
    return std::make_unique<ShownNothing>();
}
