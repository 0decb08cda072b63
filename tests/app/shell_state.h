// Puts the process-wide records the shell uses back to their start values, so that each test
// (and each case of a table) starts like a fresh process.
#pragma once

#include "app/gl_window.h"
#include "app/scene_hosting.h"
#include "app/window_procedure.h"
#include "tests/support/core_state.h"

inline void resetShellState() {
    currentScene.reset();
    glWindow = GlWindow{};
    resetCoreState();
    int code = 0;
    takeQuitMessage(code);
}
