// The scene's start-up and teardown, the outline of one frame, and the projector update.
#include "scene/scene.h"
#include "platform/platform.h"

#include <GL/gl.h>

#include <string>

#include "core/data_folder.h"
#include "core/input_state.h"
#include "core/load_failed.h"
#include "core/user_file_choice.h"
#include "core/vector_math.h"
#include "gfx/gl_state.h"
#include "gfx/screenshot.h"
#include "gfx/texture_frame.h"
#include "gfx/texture_loader.h"
#include "models/model_slot.h"
#include "scene/frame_timer.h"
#include "scene/frame_update.h"
#include "scene/light_geometry.h"
#include "scene/light_view_inset.h"
#include "scene/matrix_inverse.h"

namespace {

constexpr int keyF = 'F';
constexpr int keyU = 'U';
constexpr float firstViewZ = 14.0f;  // the first frame is seen from (0, 0, 14)

const char* const solidNames[solidCount] = {
    "6kriz.dxf", "Tetrahedron_4.dxf", "Hexahedron_6.dxf", "Octahedron_8.dxf", "Icosahedron_20.dxf",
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
    font = std::make_unique<BitmapFont>(dataPath("font.bmp").c_str(), loadFailed);
    camera = std::make_unique<Camera>();
    loadModels();
    if (loadFailed) return;  // no GL state and no projector: the window code gives up
    loadUserModelAtStart();

    initGlState(*this);
    makeProjectorTextures();
    measureModels();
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
    userModel.reset();
    deleteTexture(glassTexture);
    deleteTexture(spotTexture);
    if (shadowFramebuffer != 0) framebuffer.remove(1, &shadowFramebuffer);
    deleteTexture(shadowTexture);
    deleteTexture(darkTexture);
}

// Edge clamping is looked up before the first texture is made, since every texture reads it.
void Scene::testEdgeClamping() {
    const char* names[] = {"GL_SGIS_texture_edge_clamp", "GL_SGI_texture_edge_clamp",
                           "GL_EXT_texture_edge_clamp"};
    const std::string list = extensionList();
    edgeClampSupported = false;
    for (const char* name : names) {
        if (hasExtension(list.c_str(), name)) {
            edgeClampSupported = true;
            return;
        }
    }
}

// Without both projector images nothing else is loaded; the loader has shown its message.
// The projected image gets its black frame, so that nothing outside the frustum takes its
// colours, whatever the image's own edge holds.
bool Scene::loadProjectorImages() {
    if (!loadSlide()) return false;
    blackenTextureFrame(glassTexture);
    slides = makeSlideCycle(userFiles.slide);
    castShownSlide();
    return loadTexture("svetlo.jpg", &spotTexture);
}

// A rebuilt scene casts the slide the last one cast, once the start slide has loaded as at
// every start (so a missing stained.bmp still fails the start). That slide is loaded a second
// time on a rebuild only; one that fails now is left out, and the start slide stays.
void Scene::castShownSlide() {
    if (!shownSlide.empty()) castSlideAt(slides, shownSlide, glassTexture);
    shownSlide = slides.paths[slides.current];
}

// On the key press, in the frame it was pressed in: loading one slide then costs that frame a
// few milliseconds, while every frame without a slide key costs what it did.
void Scene::castNextSlide() {
    if (int step = chosenSlideStep()) {
        castSlide(slides, step, glassTexture);
        shownSlide = slides.paths[slides.current];
    }
}

// The user's slide, when there is one, in place of the stained glass. One that cannot be
// loaded has shown its message; the shipped image then stands in and the user's is forgotten
// (not tried again at the next rebuild), since the rest of the demo works without it.
bool Scene::loadSlide() {
    if (!userFiles.slide.empty()) {
        if (loadUserSlide(openUserFile(userFiles.slide), glassTexture)) return true;
        userFiles.slide.clear();
    }
    return loadSlideTexture("stained.bmp", &glassTexture);
}

// Every loader reports its own failure, and the others still run. The displayed models are
// fitted into the model slot (the shipped ones fit it and stay as they are); the room is not.
void Scene::loadModels() {
    for (int i = 0; i < solidCount; ++i) {
        solids[i] = std::make_unique<DxfModel>(dataPath(solidNames[i]).c_str());
        fitIntoModelSlot(*solids[i]);
    }
    walls = std::make_unique<DxfModel>(dataPath("steny.dxf").c_str());
    teapot = std::make_unique<Model3ds>(dataPath("teapot.3ds").c_str());
    fitIntoModelSlot(*teapot);
}

// After the shipped models, so that the user's model failing cannot fail the scene: it has shown
// its message, and the demo starts without it, at the ring in its place, since everything else
// works. It is not tried again at the next rebuild.
void Scene::loadUserModelAtStart() {
    if (!userFiles.model.empty()) {
        userModel = loadUserModel(openUserFile(userFiles.model));
        if (!userModel) userFiles.model.clear();
    }
    if (!userModel && modelIndex == userModelIndex) modelIndex = ringModel;
}

bool Scene::openUserModel(const UserFile& file) {
    std::unique_ptr<UserModel> model = loadUserModel(file);
    if (!model) return false;
    userModel = std::move(model);
    userFiles.model = file.path;
    modelIndex = userModelIndex;
    return true;
}

bool Scene::openUserSlide(const UserFile& file) {
    const std::string& path = file.path;
    GLuint texture = 0;
    if (!loadUserSlide(file, texture)) return false;
    blackenTextureFrame(texture);
    deleteTexture(glassTexture);
    glassTexture = texture;
    userFiles.slide = path;
    joinUserSlide(slides, path);
    shownSlide = path;
    return true;
}

void Scene::runFrame() {
    // The frame's time step: every step of this frame is divided by the rate measured as the
    // previous frame began (200 in a new scene's first frame); the timer is read again now,
    // which gives the rate the HUD shows and the next frame's steps.
    const float stepRate = frameRate;
    updateFrameRate(*this);

    switchHelpLanguage();
    changeRotationSpeeds(stepRate);
    resetRotationAngles();
    advanceRotationAngles(stepRate);
    changeGlassDistance(glassDistance, stepRate);
    toggleDisplayModes(wireframe, lightingOn);
    toggleProjectorDisplays(shadowOn, frustumShown);
    toggleLightView(lightViewShown);
    castNextSlide();
    prepareHelp();

    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin3d(*this);
    camera->update(stepRate);
    // U is not cleared: the projector follows the camera for as long as it is held.
    if (inputState.down(keyU)) updateProjector(glassDistance);
    drawScene();

    begin2d(*this);
    chooseModel(userModel ? modelCount + 1 : modelCount);  // first drawn in the next frame
    if (lightViewShown) drawLightViewInset(lightView(), viewportWidth, viewportHeight);
    drawText();

    if (inputState.down(keyF)) {
        std::string failure = saveScreenshot();
        if (!failure.empty()) {
            screenshotFailure = failure;
            screenshotFailureUntil = platform().milliseconds() + screenshotFailureShownMs;
        }
        inputState.clear(keyF);
    }
}

void Scene::updateProjector(float distance) {
    Matrix4 view{};
    glGetFloatv(GL_MODELVIEW_MATRIX, view.data());
    invertMatrix(view, projectorInverse);
    projectorView = view;

    ProjectorGeometry geometry = projectorGeometry(*camera, distance);
    lightPosition = geometry.lightPosition;
    glassCorners = geometry.glassCorners;
    spotCorners = geometry.spotCorners;
}
