// Puts the process-wide records the shell uses back to their start values, so that each test
// (and each case of a table) starts like a fresh process.
#pragma once

#include "app/gl_window.h"
#include "app/scene_hosting.h"
#include "app/window_procedure.h"
#include "core/input_state.h"
#include "core/load_failed.h"
#include "core/settings.h"

inline void resetShellState() {
    currentScene.reset();
    glWindow = GlWindow{};
    settings = Settings{};
    inputState = InputState{};
    loadFailed = 0;
    int code = 0;
    takeQuitMessage(code);
}
