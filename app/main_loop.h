// The life of the process: settings, the fullscreen question, the window, the loop that
// handles every pending event and then draws one frame, and the teardown.
#pragma once

int runProgram();  // the process's exit code
