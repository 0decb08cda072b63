// The start-up settings: one process-wide record, filled from data/init.txt before the window
// exists and read by the window, the overlay projection, the screenshot and the camera.
#pragma once

struct Settings {
    int width = 800;     // pixels across: window client area or fullscreen resolution
    int height = 600;    // pixels down
    int colorBits = 16;  // colour depth of the fullscreen mode and of the pixel format
    bool fullscreen = true;
    bool english = true;  // texts in English (true) or Slovak (false); Ctrl+L flips it
    bool vsync = true;    // present with the display's refresh (true) or as fast as possible
};

extern Settings settings;
