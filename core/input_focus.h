// Whether the pointer belongs to the program: only while the window has the input focus and
// is not minimised may the camera read it and put it back at the window's centre. Written by
// the window procedure, read by the camera.
#pragma once

struct InputFocus {
    bool focused = true;     // the window has the keyboard and pointer focus
    bool minimized = false;  // the window is minimised (or hidden)
    // Counts every return of the pointer to the program (focus regained, window restored), so
    // that the camera re-centres the cursor before it measures motion again.
    unsigned returns = 0;

    bool pointerHeld() const { return focused && !minimized; }
};

extern InputFocus inputFocus;
