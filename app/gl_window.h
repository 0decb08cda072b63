// The window with its GL context: one process-wide record, created and torn down as one unit
// (class, display mode, window, device context, pixel format, rendering context, scene).
#pragma once

#include "platform/platform.h"

struct GlWindow {
    // The platform holds the window, its device context and the rendering context; these
    // flags tell which of them exist, so that teardown releases exactly those.
    bool windowHandle = false;
    bool deviceContext = false;
    bool renderContext = false;
    bool fullscreen = false;  // mode of the current window; cleared when creation falls back
    bool active = true;       // not minimised: frames are drawn only while it is set
    // Asked for on every creation; filled from the colour depth of the first one.
    PixelFormatRequest pixelFormat;
    bool pixelFormatFilled = false;
};

extern GlWindow glWindow;

// True: shown, focused, cursor hidden, context current and the scene built. False: the user
// was told why and what was built is undone (only the class stays after a refused mode).
bool createGlWindow(const char* title, int width, int height, int colorBits, bool fullscreen);
// Releases whatever exists, in reverse order; reports failed releases and carries on.
void destroyGlWindow();
