// The fixed GL set-up: the start-up state of every scene, the viewport for a client size, the
// perspective mode of the scene and the flat mode of the overlay, and the extension test.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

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
// How far from the eye the corners of the near plane of the scene's perspective stand at this
// client size. The near plane cuts away only what lies nearer to the eye than that, wherever
// it would show: a solid wholly farther away is seen whole.
double nearPlaneReach(int width, int height);
void begin2d(GlViewState& view);
// The list holds one extension name a line (spaces replaced by line feeds).
bool hasExtension(const char* list, const char* name);
// The framebuffer object calls of the current context: GL_EXT_framebuffer_object's, else GL
// 3.0's own, else none (every member null). The two sets take the same arguments.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC generate = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attachTexture = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    explicit operator bool() const { return generate != nullptr; }
};
FramebufferCalls framebufferCalls();
// The texture unit switch of a context with two texture units or more and the combining
// texture environment: GL_ARB_multitexture with GL_ARB_texture_env_combine, or GL 1.3; null
// without them.
PFNGLACTIVETEXTUREPROC activeTextureCall();
// The current context's extension names in that form.
std::string extensionList();
// Whether the current context's version ("major.minor" at the start of GL_VERSION) is at least
// the one given.
bool versionAtLeast(int major, int minor);
