// What outlives one Scene. The fullscreen toggle (F1) destroys the Scene and builds it again in
// the other display mode, and the new one is built from this record: the model's rotation and
// choice, the user's own files, every projector's pose, glass distance and slide and which one
// is active, and whether the light's-view inset is shown. The command line and dropped files
// write the user's files; the frame update writes the rotation, the model choice and the
// inset; a Scene writes its projectors here as it goes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/vector.h"
#include "scene/model_state.h"
#include "scene/projector.h"

// The user's chosen files, named on the command line or dropped onto the window: a model shown
// as the entry after "none", and the projected image. Empty means none.
struct UserFiles {
    std::string model;
    std::string slide;
};

// A projector as a Scene leaves it: its pose and glass distance (its GL names cleared: the new
// Scene makes its own) and the slide it casts, by path.
struct KeptProjector {
    Projector pose;
    std::string slide;
};

struct LastingState {
    Vector3 rotationSpeed = {0.0f, 45.0f, 0.0f};  // degrees per second about x, y and z
    // Degrees about x, y and z, brought back into [0, 360] by one turn a frame.
    Vector3 rotationAngle = {30.0f, 0.0f, 0.0f};
    // The model list's entry shown (scene/model_state.h): the ring at start.
    int modelIndex = ringModel;
    UserFiles userFiles;
    // Every projector of the last Scene, the first one first; none before the first Scene
    // has gone, when the first projector is placed as at every start.
    std::vector<KeptProjector> projectors;
    std::size_t activeProjector = 0;
    bool lightViewShown = false;  // I: the light's-view inset; hidden at start
    // G and --fixed-function: whether the frame is drawn with shaders where they can be built.
    bool shadersWanted = true;
    // The pipeline line standard error gave last: given at the first start and at every
    // change, not again at a rebuild that keeps the pipeline. 0 none yet, 1 fixed, 2 shaders.
    int pipelineAnnounced = 0;
};

extern LastingState lasting;
