// The life of the process: settings, the fullscreen question, the window, the loop that
// handles every pending event and then draws one frame, and the teardown.
#pragma once

#include <optional>

// The process's exit code. A fullscreen choice (from the command line) overrides the settings'
// value and answers the fullscreen question, which is then not asked.
int runProgram(std::optional<bool> fullscreen = std::nullopt);
