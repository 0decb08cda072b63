// The part of the scene record that the shell reads and writes: the frame timer with the
// frame-rate figures it feeds, the display toggles and the viewport size. The full Scene
// (scene.h) is built on it, so the shell's services need nothing else of the scene.
#pragma once

#include "app/frame_timer.h"

struct SceneRecord {
    FrameTimer frameTimer;        // started when the scene is built
    float frameRate = 200.0f;     // rate of the previous frame; divides every per-frame step
    float fpsTime = 0.0f;         // seconds gathered towards the next shown rate
    float fpsFrames = 0.0f;       // frames gathered towards the next shown rate
    float shownFrameRate = 0.0f;  // the rate printed on the first line of the HUD
    bool lightingOn = false;      // L toggle
    bool wireframe = false;       // P toggle
    int viewportWidth = 0;        // last client size received, stored unchanged
    int viewportHeight = 0;
};
