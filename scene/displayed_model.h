// The displayed model as the frame's plan and its drawing see it, whatever its kind: the ring,
// the sphere, the teapot, one of the solids, none, or the user's model. Only the scene's choice
// of model knows which one it is.
#pragma once

#include <memory>

#include "models/closed_mesh.h"

class DxfModel;
class Model3ds;

// How the model takes the projected image.
enum class ModelColours {
    roomGrey,     // in the grey the room takes under the image (the ring, the sphere, the solids)
    white,        // in white (the teapot)
    litByImages,  // its own colours times the light gathered on it (the user's model)
};

class DisplayedModel {
  public:
    DisplayedModel() = default;
    virtual ~DisplayedModel() = default;
    DisplayedModel(const DisplayedModel&) = delete;
    DisplayedModel& operator=(const DisplayedModel&) = delete;

    // Draws the model in a drawing mode (models/drawing_mode.h) under the caller's modelview.
    virtual void draw(int mode) const = 0;
    virtual ModelColours colours() const = 0;
    // The radius of a sphere about the origin that holds the model at every angle.
    virtual float reach() const = 0;
    // Whether it is closed and which way its faces look; the ring and the sphere count as open.
    virtual SurfaceShape surface() const { return {}; }
    // Whether every face takes the image over a texture of its own, so that the image and the
    // textures can be drawn in one pass.
    virtual bool imageOverOwnTextures() const = 0;
    // False for none: no shadow, no pass over the model.
    virtual bool drawsAnything() const { return true; }
};

// The shipped models, in the order of the model list. The teapot and the solids are the
// scene's own; these only show them.
std::unique_ptr<DisplayedModel> shownRing();
std::unique_ptr<DisplayedModel> shownSphere();
std::unique_ptr<DisplayedModel> shownTeapot(const Model3ds& teapot);
std::unique_ptr<DisplayedModel> shownSolid(const DxfModel& solid);
std::unique_ptr<DisplayedModel> shownNothing();
