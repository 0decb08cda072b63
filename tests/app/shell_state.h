// Puts the process-wide records the shell uses, and what outlives a scene, back to their start
// values, so that each test (and each case of a table) starts like a fresh process.
#pragma once

#include "app/gl_window.h"
#include "app/scene_hosting.h"
#include "app/window_procedure.h"
#include "scene/lasting_state.h"
#include "tests/support/core_state.h"

inline void resetShellState() {
    currentScene.reset();
    glWindow = GlWindow{};
    resetCoreState();
    lasting = LastingState{};
    int code = 0;
    takeQuitMessage(code);
}
