// The single instances of the process-wide records.
#include "core/input_focus.h"
#include "core/input_state.h"
#include "core/load_failed.h"
#include "core/load_progress.h"
#include "core/settings.h"

Settings settings;
InputState inputState;
InputFocus inputFocus;
int loadFailed = 0;

namespace {
// Null means no handler; passing null to the setter turns reporting off again.
LoadProgressHandler loadProgressHandler = nullptr;
}

void setLoadProgressHandler(LoadProgressHandler handler) {
    loadProgressHandler = handler;
}

// Runs the handler inside the caller's own call, so the load waits until it returns.
void reportLoadProgress() {
    if (loadProgressHandler) loadProgressHandler();
}
