// The fixed GL set-up: start-up state, viewport and the two projection modes, extension test,
// what the context offers beyond GL 1.1.
#include "gfx/gl_state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "platform/platform.h"

namespace {

constexpr double fieldOfViewDegrees = 45.0;
constexpr double nearPlane = 0.1;
constexpr double farPlane = 100.0;

// A height of 0 (a window dragged flat) counts as 1, so the aspect never divides by zero.
void loadPerspective(int width, int height) {
    if (height == 0) height = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfViewDegrees, static_cast<double>(width) / static_cast<double>(height),
                   nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setLightAndMaterial() {
    const GLfloat ambientLight[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuseLight[] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Directional, from +z of eye space: the modelview matrix is the identity here.
    const GLfloat lightPosition[] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat materialColour[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat materialSpecular[] = {0.9f, 0.9f, 0.9f, 1.0f};
    const GLfloat materialShininess = 128.0f;

    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientLight);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseLight);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, materialColour);
    glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, materialShininess);
}

}  // namespace

void initGlState(GlViewState& view) {
    int width = settings.width;
    int height = settings.height;
    if (!platform().isFullscreen()) platform().clientSize(width, height);
    resize(view, width, height);

    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // GL_LIGHTING itself is left to the frame, which switches it on and off.
    setLightAndMaterial();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void resize(GlViewState& view, int width, int height) {
    view.viewportWidth = width;
    view.viewportHeight = height;
    setPerspective(width, height);
}

void setPerspective(int width, int height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    loadPerspective(width, height);
}

void begin3d(GlViewState& view) {
    glEnable(GL_DEPTH_TEST);
    // The viewport stays as the last resize left it.
    loadPerspective(view.viewportWidth, view.viewportHeight);
}

double nearPlaneReach(int width, int height) {
    if (height == 0) height = 1;
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    const double halfHeight = nearPlane * std::tan(fieldOfViewDegrees * 3.14159265358979 / 360.0);
    const double halfWidth = halfHeight * aspect;
    return std::sqrt(nearPlane * nearPlane + halfHeight * halfHeight + halfWidth * halfWidth);
}

void begin2d(GlViewState& view) {
    if (view.lightingOn) glDisable(GL_LIGHTING);
    if (view.wireframe) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_TEST);
    // The overlay spans the configured size, not the client size: it stretches with the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, settings.width, 0.0, settings.height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::string extensionList() {
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    std::string list = extensions ? reinterpret_cast<const char*>(extensions) : "";
    for (char& c : list) {
        if (c == ' ') c = '\n';
    }
    return list;
}

namespace {

template <typename Procedure>
void lookUp(Procedure& procedure, const std::string& name) {
    procedure = reinterpret_cast<Procedure>(platform().glProcedure(name.c_str()));
}

}  // namespace

// The extension's names end in "EXT"; GL 3.0 has them without it. A set that misses one entry
// point counts as none.
FramebufferCalls framebufferCalls() {
    std::string suffix;
    if (hasExtension(extensionList().c_str(), "GL_EXT_framebuffer_object")) {
        suffix = "EXT";
    } else if (!versionAtLeast(3, 0)) {
        return {};
    }
    FramebufferCalls calls;
    lookUp(calls.generate, "glGenFramebuffers" + suffix);
    lookUp(calls.bind, "glBindFramebuffer" + suffix);
    lookUp(calls.attachTexture, "glFramebufferTexture2D" + suffix);
    lookUp(calls.status, "glCheckFramebufferStatus" + suffix);
    lookUp(calls.remove, "glDeleteFramebuffers" + suffix);
    if (!calls.generate || !calls.bind || !calls.attachTexture || !calls.status || !calls.remove)
        return {};
    return calls;
}

PFNGLACTIVETEXTUREPROC activeTextureCall() {
    const std::string list = extensionList();
    std::string name;
    if (hasExtension(list.c_str(), "GL_ARB_multitexture") &&
        hasExtension(list.c_str(), "GL_ARB_texture_env_combine")) {
        name = "glActiveTextureARB";
    } else if (versionAtLeast(1, 3)) {
        name = "glActiveTexture";
    } else {
        return nullptr;
    }
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    if (units < 2) return nullptr;
    PFNGLACTIVETEXTUREPROC call = nullptr;
    lookUp(call, name);
    return call;
}

bool versionAtLeast(int major, int minor) {
    const GLubyte* version = glGetString(GL_VERSION);
    int hasMajor = 0, hasMinor = 0;
    if (!version ||
        std::sscanf(reinterpret_cast<const char*>(version), "%d.%d", &hasMajor, &hasMinor) != 2)
        return false;
    return hasMajor > major || (hasMajor == major && hasMinor >= minor);
}

bool hasExtension(const char* list, const char* name) {
    if (list == nullptr || name == nullptr) return false;
    std::size_t nameLength = std::strlen(name);
    const char* line = list;
    for (;;) {
        const char* lineEnd = std::strchr(line, '\n');
        std::size_t lineLength =
            lineEnd ? static_cast<std::size_t>(lineEnd - line) : std::strlen(line);
        // An empty line equals no name, not even an empty one.
        if (lineLength > 0 && lineLength == nameLength &&
            std::memcmp(line, name, lineLength) == 0) {
            return true;
        }
        if (lineEnd == nullptr) return false;
        line = lineEnd + 1;
    }
}
