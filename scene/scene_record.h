// The part of the scene record that the frame timer and the GL helpers read and write: the
// frame-rate figures, and (from GlViewState) the display toggles and the viewport size. The
// full Scene (scene.h) is built on it, so those helpers need nothing else of the scene.
#pragma once

#include "gfx/gl_state.h"
#include "scene/frame_timer.h"

struct SceneRecord : GlViewState {
    FrameTimer frameTimer;        // started when the scene is built
    float frameRate = 200.0f;     // measured as a frame begins; divides the next frame's steps
    float fpsTime = 0.0f;         // seconds gathered towards the next shown rate
    float fpsFrames = 0.0f;       // frames gathered towards the next shown rate
    float shownFrameRate = 0.0f;  // the rate printed on the first line of the HUD
};
