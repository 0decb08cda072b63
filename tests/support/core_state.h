// Puts the process-wide records of core/ back to their start values, so that each test (and
// each case of a table) starts like a fresh process.
#pragma once

#include "core/data_folder.h"
#include "core/input_focus.h"
#include "core/input_state.h"
#include "core/load_failed.h"
#include "core/settings.h"

inline void resetCoreState() {
    settings = Settings{};
    inputState = InputState{};
    inputFocus = InputFocus{};
    loadFailed = 0;
    setDataFolder("data");
}
