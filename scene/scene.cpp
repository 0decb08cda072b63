// The scene's start-up and teardown, the outline of one frame, and the projector update.
#include "scene/scene.h"
#include "platform/platform.h"

#include <GL/gl.h>

#include <string>

#include "core/data_folder.h"
#include "core/input_state.h"
#include "core/load_failed.h"
#include "core/vector_math.h"
#include "gfx/gl_state.h"
#include "gfx/screenshot.h"
#include "gfx/texture_frame.h"
#include "gfx/texture_loader.h"
#include "models/model_slot.h"
#include "scene/frame_timer.h"
#include "scene/frame_update.h"
#include "scene/lasting_state.h"
#include "scene/light_geometry.h"
#include "scene/light_view_inset.h"
#include "scene/matrix_inverse.h"

namespace {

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
    chooseShownModel();

    initGlState(*this);
    makeProjectorTextures();
    startShaders();
    camera->update(frameRate, CameraKeys{});  // leaves the camera's view on the modelview matrix
    projector().glassDistance = length(camera->position);
    updateProjector(projector().glassDistance);
    camera->position.z = firstViewZ;
    restoreKeptProjectors();
    built = true;
}

// Every GL object the scene owns goes here, while the context is still current. The
// teapot's material textures go with the context, as its model leaves them.
Scene::~Scene() {
    keepProjectors();
    shaders.reset();
    font.reset();
    camera.reset();
    solids[0].reset();
    walls.reset();
    teapot.reset();
    for (int i = 1; i < solidCount; ++i) solids[i].reset();
    userModel.reset();
    for (Projector& p : projectors) {
        deleteTexture(p.glassTexture);
        deleteLightView(p);
    }
    deleteTexture(spotTexture);
    deleteTexture(darkTexture);
    deleteTexture(whiteTexture);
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
    blackenTextureFrame(projector().glassTexture);
    projector().slides = makeSlideCycle(lasting.userFiles.slide);
    return loadTexture("svetlo.jpg", &spotTexture);
}

// On the key press, in the frame it was pressed in: loading one slide then costs that frame a
// few milliseconds, while every frame without a slide key costs what it did.
void Scene::castNextSlide(int step) {
    if (step == 0) return;
    Projector& p = projector();
    castSlide(p.slides, step, p.glassTexture);
}

// The user's slide, when there is one, in place of the stained glass. One that cannot be
// loaded has shown its message; the shipped image then stands in and the user's is forgotten
// (not tried again at the next rebuild), since the rest of the demo works without it.
bool Scene::loadSlide() {
    if (!lasting.userFiles.slide.empty()) {
        if (loadUserSlide(openUserFile(lasting.userFiles.slide), projector().glassTexture))
            return true;
        lasting.userFiles.slide.clear();
    }
    return loadSlideTexture("stained.bmp", &projector().glassTexture);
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
    shippedModels[ringModel] = shownRing();
    shippedModels[sphereModel] = shownSphere();
    shippedModels[teapotModel] = shownTeapot(*teapot);
    for (int i = 0; i < solidCount; ++i)
        shippedModels[firstSolidModel + i] = shownSolid(*solids[i]);
    shippedModels[noModel] = shownNothing();
}

// The one place the model list's index is read: the frame's model is the one it names, the
// user's own when it names that, and none for any index without a model.
void Scene::chooseShownModel() {
    if (lasting.modelIndex == userModelIndex && userModel) {
        shownModel = userModel.get();
    } else if (lasting.modelIndex >= 0 && lasting.modelIndex < modelCount) {
        shownModel = shippedModels[lasting.modelIndex].get();
    } else {
        shownModel = shippedModels[noModel].get();
    }
}

// After the shipped models, so that the user's model failing cannot fail the scene: it has shown
// its message, and the demo starts without it, at the ring in its place, since everything else
// works. It is not tried again at the next rebuild.
void Scene::loadUserModelAtStart() {
    if (!lasting.userFiles.model.empty()) {
        userModel = loadUserModel(openUserFile(lasting.userFiles.model));
        if (!userModel) lasting.userFiles.model.clear();
    }
    if (!userModel && lasting.modelIndex == userModelIndex) lasting.modelIndex = ringModel;
}

bool Scene::openUserModel(const UserFile& file) {
    std::unique_ptr<UserModel> model = loadUserModel(file);
    if (!model) return false;
    userModel = std::move(model);
    lasting.userFiles.model = file.path;
    lasting.modelIndex = userModelIndex;
    chooseShownModel();
    return true;
}

bool Scene::openUserSlide(const UserFile& file) {
    const std::string& path = file.path;
    GLuint texture = 0;
    if (!loadUserSlide(file, texture)) return false;
    blackenTextureFrame(texture);
    Projector& p = projector();
    deleteTexture(p.glassTexture);
    p.glassTexture = texture;
    lasting.userFiles.slide = path;
    joinUserSlide(p.slides, path);
    return true;
}

void Scene::runFrame() {
    // The frame's time step: every step of this frame is divided by the rate measured as the
    // previous frame began (200 in a new scene's first frame); the timer is read again now,
    // which gives the rate the HUD shows and the next frame's steps.
    const float stepRate = frameRate;
    updateFrameRate(*this);
    chooseShownModel();
    const FrameKeys keys = readFrameKeys();

    switchHelpLanguage(keys);
    changeRotationSpeeds(keys, stepRate);
    resetRotationAngles(keys);
    advanceRotationAngles(stepRate);
    changeGlassDistance(keys, projector().glassDistance, stepRate);
    toggleDisplays(keys, wireframe, lightingOn, shadowOn, frustumShown, lasting.lightViewShown);
    castNextSlide(keys.slideStep);
    if (keys.togglePipeline) switchPipeline();
    if (keys.reloadShaders) reloadShaders();
    prepareHelp(keys.helpHeld);

    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin3d(*this);
    camera->update(stepRate, keys.camera);
    changeProjectors(keys);
    // The projector follows the camera for as long as U is held.
    if (keys.projectorFollows) updateProjector(projector().glassDistance);
    drawFrame(planFrame(frameState()));
    litFromLoading = false;

    begin2d(*this);
    chooseModel(keys, userModel ? modelCount + 1 : modelCount);  // first drawn in the next frame
    if (lasting.lightViewShown) drawLightViewInset(lightView(), viewportWidth, viewportHeight);
    drawText(keys.helpHeld);

    // A screenshot written takes back the notice of one that failed before it.
    if (keys.screenshot) {
        screenshotFailure = saveScreenshot();
        screenshotFailureUntil = platform().milliseconds() + noticeShownMs;
    }
}

void Scene::updateProjector(float distance) {
    Projector& p = projector();
    Matrix4 view{};
    glGetFloatv(GL_MODELVIEW_MATRIX, view.data());
    invertMatrix(view, p.projectorInverse);
    p.projectorView = view;

    ProjectorGeometry geometry = projectorGeometry(*camera, distance);
    p.lightPosition = geometry.lightPosition;
    p.glassCorners = geometry.glassCorners;
    p.spotCorners = geometry.spotCorners;
}

// N, Ctrl+N and 1 to 4, under the camera's view of this frame, so that N places its projector
// exactly where U would, and U in the same frame moves the projector just chosen.
void Scene::changeProjectors(const FrameKeys& keys) {
    if (keys.projectorChange > 0 && !addProjector() && projectors.size() == maxProjectors) {
        projectorLimitShown = true;
        projectorLimitUntil = platform().milliseconds() + noticeShownMs;
    }
    if (keys.projectorChange < 0 && removeProjector()) projectorLimitShown = false;
    const int chosen = keys.chosenProjector;
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < projectors.size())
        activeProjector = static_cast<std::size_t>(chosen);
}

bool Scene::addProjector() {
    if (projectors.size() >= maxProjectors) return false;
    Projector added;
    added.glassDistance = projector().glassDistance;
    added.slides = projector().slides;
    if (!castCurrentSlide(added.slides, added.glassTexture)) return false;
    makeLightView(added);
    projectors.push_back(added);
    activeProjector = projectors.size() - 1;
    updateProjector(projector().glassDistance);
    return true;
}

bool Scene::removeProjector() {
    if (projectors.size() < 2) return false;
    Projector& gone = projector();
    deleteTexture(gone.glassTexture);
    deleteLightView(gone);
    projectors.erase(projectors.begin() + static_cast<std::ptrdiff_t>(activeProjector));
    if (activeProjector > 0) --activeProjector;
    return true;
}

namespace {

// A projector's pose and glass distance, without its slide or its GL objects.
void takePose(Projector& to, const Projector& from) {
    to.projectorInverse = from.projectorInverse;
    to.projectorView = from.projectorView;
    to.glassDistance = from.glassDistance;
    to.lightPosition = from.lightPosition;
    to.glassCorners = from.glassCorners;
    to.spotCorners = from.spotCorners;
}

}  // namespace

// Every projector, for the next Scene, without its GL names. A Scene whose construction
// stopped early leaves the record as the last whole one left it.
void Scene::keepProjectors() const {
    if (!built) return;
    lasting.projectors.clear();
    for (const Projector& p : projectors) {
        KeptProjector kept;
        takePose(kept.pose, p);
        kept.slide = p.slides.paths[p.slides.current];
        lasting.projectors.push_back(kept);
    }
    lasting.activeProjector = activeProjector;
}

// A rebuilt Scene takes back every projector the last one had, each with its pose, glass
// distance and slide from the new Scene's cycle. The first one has already cast the start
// slide, as at every start (so a missing stained.bmp still fails it), and keeps it when its own
// no longer loads; a further one whose slide no longer loads casts the next one that does, and
// one with no slide at all is left out.
void Scene::restoreKeptProjectors() {
    const std::vector<KeptProjector> kept = lasting.projectors;
    for (std::size_t i = 0; i < kept.size() && i < maxProjectors; ++i) {
        if (i == 0) {
            Projector& first = projectors[0];
            takePose(first, kept[0].pose);
            castSlideAt(first.slides, kept[0].slide, first.glassTexture);
            continue;
        }
        Projector p;
        takePose(p, kept[i].pose);
        p.slides = makeSlideCycle(lasting.userFiles.slide);
        castSlideAt(p.slides, kept[i].slide, p.glassTexture);
        if (p.glassTexture == 0 && !castCurrentSlide(p.slides, p.glassTexture)) continue;
        makeLightView(p);
        projectors.push_back(p);
    }
    if (lasting.activeProjector < projectors.size()) activeProjector = lasting.activeProjector;
}
