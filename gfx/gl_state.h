// The fixed GL set-up: the start-up state of every scene, the viewport for a client size, the
// perspective mode of the scene and the flat mode of the overlay, and the extension test.
#pragma once

// What these helpers read and write of the scene that owns the GL state: the display toggles
// and the last client size. The scene record is built on it.
struct GlViewState {
    bool lightingOn = false;  // L toggle
    bool wireframe = false;   // P toggle
    int viewportWidth = 0;    // last client size received, stored unchanged
    int viewportHeight = 0;
};

void initGlState(GlViewState& view);
void resize(GlViewState& view, int width, int height);
void setPerspective(int width, int height);
void begin3d(GlViewState& view);
void begin2d(GlViewState& view);
// The list holds one extension name a line (spaces replaced by line feeds).
bool hasExtension(const char* list, const char* name);
