// What a frame draws, and in which order: decided once as the frame begins, from the scene's
// own state, into one small value. The drawing follows the plan and decides nothing more.
//
// Two orders of the passes exist. Most frames draw the surfaces' own colours first, laying the
// frame's depth, and every projector then adds its image, as real projectors' light adds up.
// Wireframe and a scene's first frame keep the older order: the first projector's image lays
// the depth, the others' images are added, and the own colours are added last. In wireframe an
// outline that two faces share is drawn twice, and the pass drawn first keeps one of the two
// while each added pass counts both, so the order decides what shows there; the first frame is
// still lit from loading the teapot, which lights the room under the first image, and keeps
// the picture it has always had.
//
// The shader pipeline draws every surface once: its own colours and every projector's image
// with its shadow in one pass of one program, whatever the order, the user's model's own
// colours multiplying what it gathers in that same pass. Wireframe keeps the older order's two
// parts, so that shared outlines count as they do there: the first image laying the depth,
// then the own colours and the further images added, every projector in each; the user's
// model's colours then multiply the sum in a pass of their own, since each part alone would
// multiply only its share of the light.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "models/closed_mesh.h"
#include "scene/displayed_model.h"
#include "scene/projector.h"

// The two ways of drawing the frame: the fixed-function OpenGL 1.1 pipeline, a pass for each
// projector, or GLSL 1.20 shaders, one pass for all of them.
enum class Pipeline : std::uint8_t { fixedFunction, shaders };

// The steps of a frame.
enum class FrameStep : std::uint8_t {
    lightViews,              // each projector's light's view with the model's shadow in it
    shadedSurfaces,          // the shader pass: own colours and every image, laying depth
    shadedFirstImage,        // in wireframe: the shaders' first image, laying depth
    shadedRestAdded,         // in wireframe: the shaders' own colours and further images, added
    ownColoursLayingDepth,   // the model's and the room's own colours fill the frame first
    firstImageLayingDepth,   // the first projector's image fills the frame first
    addedImages,             // the projectors' images from firstAddedImage on, added
    ownColoursAdded,         // the model's and the room's own colours added over the images
    modelColoursMultiplied,  // the model's own colours times the light gathered on it
    panesAndSprites,         // each projector's glass pane and light sprite
    frustumEdges,            // each projector's four frustum edges
};

// How the model takes part in the own-colours steps.
enum class ModelOwnColours : std::uint8_t {
    ownTextures,               // its own textures and colours
    ownTexturesAndFirstImage,  // the same with the first projector's image, in one pass
    viewLight,                 // white in the light from the view, for its colours to multiply
    viewLightTimesOwn,         // the same, its colours multiplying it in the same shader pass
};

// Which of the model's faces the frame's passes leave out.
enum class FaceCulling : std::uint8_t { none, backFaces, frontFaces };

struct ProjectorPlan {
    bool castsShadow = false;           // its light's view is drawn, the model's shadow in it
    bool shadowCullsBackFaces = false;  // the model goes into the light's view without them
    bool imageOnModel = false;          // its pass lays its image on the model too
    bool modelSplitAtLight = false;     // some of the model may lie behind the light
};

inline constexpr std::size_t maxFrameSteps = 8;

struct FramePlan {
    std::array<FrameStep, maxFrameSteps> steps{};
    std::size_t stepCount = 0;
    ModelOwnColours modelOwnColours = ModelOwnColours::ownTextures;
    FaceCulling culling = FaceCulling::none;
    Pipeline pipeline = Pipeline::fixedFunction;
    std::size_t firstAddedImage = 0;    // 1 where the first image laid the depth
    bool firstImageLit = false;         // lit from loading (the scene's first frame)
    bool modelLitByProjectors = false;  // L: each projector's light shades the model
    std::size_t projectorCount = 0;
    std::array<ProjectorPlan, maxProjectors> projectors{};

    const FrameStep* begin() const { return steps.data(); }
    const FrameStep* end() const { return steps.data() + stepCount; }
};

// What the model and each projector are this frame, as the plan needs them.
struct ProjectorState {
    bool modelBehindLight = false;   // some of the model's reach lies behind the light's plane
    bool lightOutsideModel = false;  // the light stands clear outside the model's reach
    bool shadowHasRoom = false;      // a framebuffer object, or a window large enough for the view
};

struct FrameState {
    Pipeline pipeline = Pipeline::fixedFunction;  // the one chosen; the plan may fall back
    bool wireframe = false;
    bool lightingOn = false;
    bool litFromLoading = false;  // the scene's first frame
    bool onePassOffered = false;  // two texture units that combine, and the one pass allowed
    bool shadowOn = false;
    bool frustumShown = false;
    bool modelShown = false;  // false for none
    ModelColours modelColours = ModelColours::roomGrey;
    bool imageOverOwnTextures = false;
    SurfaceShape surface;
    bool cameraOutsideModel = false;  // the camera and its near plane stand outside its reach
    std::size_t projectorCount = 1;
    std::array<ProjectorState, maxProjectors> projectors{};
};

FramePlan planFrame(const FrameState& state);
