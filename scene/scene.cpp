// The scene's start-up and teardown, the outline of one frame, and the projector update.
#include "scene/scene.h"

#include <GL/gl.h>

#include <string>

#include "core/input_state.h"
#include "core/load_failed.h"
#include "core/vector_math.h"
#include "gfx/gl_state.h"
#include "gfx/screenshot.h"
#include "gfx/texture_loader.h"
#include "scene/frame_update.h"
#include "scene/light_geometry.h"
#include "scene/matrix_inverse.h"

namespace {

constexpr int keyF = 'F';
constexpr int keyU = 'U';
constexpr float firstViewZ = 14.0f;  // the first frame is seen from (0, 0, 14)

const char* const solidPaths[solidCount] = {
    "data/6kriz.dxf",        "data/Tetrahedron_4.dxf",  "data/Hexahedron_6.dxf",
    "data/Octahedron_8.dxf", "data/Icosahedron_20.dxf",
};

void deleteTexture(GLuint& name) {
    if (name != 0) glDeleteTextures(1, &name);
    name = 0;
}

}  // namespace

// The frame timer (in the record) started first, so the first frame's time includes loading.
Scene::Scene() {
    testEdgeClamping();
    if (!loadProjectorImages()) {
        loadFailed = 1;
        return;
    }
    font = std::make_unique<BitmapFont>("data/font.bmp", loadFailed);
    camera = std::make_unique<Camera>();
    loadModels();
    if (loadFailed) return;  // no GL state and no projector: the window code gives up

    initGlState(*this);
    camera->update(frameRate);  // leaves the camera's view on the modelview matrix
    glassDistance = length(camera->position);
    updateProjector(glassDistance);
    camera->position.z = firstViewZ;
}

// Every GL object the scene owns goes here, while the context is still current. The
// teapot's material textures go with the context, as its model leaves them.
Scene::~Scene() {
    font.reset();
    camera.reset();
    solids[0].reset();
    walls.reset();
    teapot.reset();
    for (int i = 1; i < solidCount; ++i) solids[i].reset();
    deleteTexture(glassTexture);
    deleteTexture(spotTexture);
}

// Edge clamping is looked up before the first texture is made, since every texture reads it.
// The extension string is copied so that its spaces can become the line feeds the test
// expects; the copy lives only here.
void Scene::testEdgeClamping() {
    const char* names[] = {"GL_SGIS_texture_edge_clamp", "GL_SGI_texture_edge_clamp",
                           "GL_EXT_texture_edge_clamp"};
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    std::string list = extensions ? reinterpret_cast<const char*>(extensions) : "";
    for (char& c : list) {
        if (c == ' ') c = '\n';
    }
    edgeClampSupported = false;
    for (const char* name : names) {
        if (hasExtension(list.c_str(), name)) {
            edgeClampSupported = true;
            return;
        }
    }
}

// Without both projector images nothing else is loaded; the loader has shown its message.
bool Scene::loadProjectorImages() {
    return loadTexture("stained.bmp", &glassTexture) && loadTexture("svetlo.jpg", &spotTexture);
}

// Every loader reports its own failure, and the others still run.
void Scene::loadModels() {
    for (int i = 0; i < solidCount; ++i) solids[i] = std::make_unique<DxfModel>(solidPaths[i]);
    walls = std::make_unique<DxfModel>("data/steny.dxf");
    teapot = std::make_unique<Model3ds>("data/teapot.3ds");
}

void Scene::runFrame() {
    switchHelpLanguage();
    changeRotationSpeeds(frameRate);
    resetRotationAngles();
    advanceRotationAngles(frameRate);
    changeGlassDistance(glassDistance, frameRate);
    toggleDisplayModes(wireframe, lightingOn);

    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin3d(*this);
    camera->update(frameRate);
    // U is not cleared: the projector follows the camera for as long as it is held.
    if (inputState.down(keyU)) updateProjector(glassDistance);
    drawScene();

    begin2d(*this);
    chooseModel();  // the new model is first drawn in the next frame
    drawText();

    if (inputState.down(keyF)) {
        saveScreenshot();
        inputState.clear(keyF);
    }
}

void Scene::updateProjector(float distance) {
    Matrix4 view{};
    glGetFloatv(GL_MODELVIEW_MATRIX, view.data());
    invertMatrix(view, projectorInverse);

    ProjectorGeometry geometry = projectorGeometry(*camera, distance);
    lightPosition = geometry.lightPosition;
    glassCorners = geometry.glassCorners;
    spotCorners = geometry.spotCorners;
}
