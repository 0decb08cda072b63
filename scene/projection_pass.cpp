// The drawing of a frame. The projection pass casts the stained-glass image from the light onto
// the room and the model through eye-linear texture coordinates; the own-texture pass gives
// the models' own textures, the room's at half strength; the two add up. Then come the glass
// pane and the light sprite, and on V the frustum's edges. The texture matrix is never
// touched: the whole projection lives in the generation planes, given under the camera view
// times the projector's inverse view, so every vertex is mapped by its position in the
// projector's eye space.
//
// Eye-linear coordinates map points behind the light as well (q < 0 divides out to the same
// range), so a surface that reaches behind the light takes the image clipped at the light's
// plane, over the part in front; behind it, it receives black, which is what a point outside
// the frustum receives too.
//
// The own textures are drawn first and lay the frame's depth; every projector then adds its
// image, as real projectors' light adds up, with the additive blend and without writing depth.
// In wireframe the passes keep the older order, the first projector's image first and the own
// textures added last: an outline that two faces share is drawn twice, and the pass drawn
// first keeps one of the two while each added pass counts both, so the order decides what
// shows there. The first frame of a scene, still lit from loading the teapot, keeps that
// order too.
#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <limits>

#include "gfx/gl_state.h"
#include "models/drawing_mode.h"
#include "models/model_slot.h"
#include "models/ring.h"
#include "models/sphere.h"
#include "scene/light_geometry.h"
#include "scene/model_reach.h"
#include "scene/model_state.h"
#include "scene/scene.h"

namespace {

constexpr int ringRings = 20;
constexpr int ringSegments = 40;
constexpr float sphereRadius = 2.0f;
constexpr int sphereBands = 20;  // per hemisphere
constexpr int sphereSlices = 40;
constexpr float edgeReach = 100.0f;       // world units: how far an edge runs if it meets no wall
constexpr float edgeOutlineWidth = 3.0f;  // pixels

void setEyePlanes(const EyePlanes& planes) {
    glTexGenfv(GL_S, GL_EYE_PLANE, planes.s.data());
    glTexGenfv(GL_T, GL_EYE_PLANE, planes.t.data());
    glTexGenfv(GL_Q, GL_EYE_PLANE, planes.q.data());
}

void setClipPlane() {
    const ClipPlane front = frontOfLightPlane();
    glClipPlane(GL_CLIP_PLANE0, front.data());
}

// `draw` once whole, then clipped to the front of the light with `image` as the projected
// image. The whole draw alone writes depth: it is the same geometry the additive pass draws
// again, so that pass meets the same depth exactly and its equal test holds on every pixel. A
// clipped triangle is rasterised from the new corners the clipper makes, whose depths round
// differently from the whole triangle's; drawing the halves as the depth of record left rows
// of pixels where the additive pass failed and the floor stayed black. The image's draw is
// pulled towards the viewer by one step of depth and the surface's slope, which covers that
// rounding, and writes no depth, so what is drawn afterwards still meets the whole surface's
// depth. The whole draw takes `dark` as the image, black, which is what a point behind the
// light receives; with no `dark` it writes depth only and leaves the colour buffer as it is,
// which for the room, drawn first over the black the frame was cleared to, is the same.
// An added projector's pass draws the clipped part alone (`whole` false): the first pass has
// laid the depth, and black adds nothing.
void drawSplitAtLight(const std::function<void(GLuint)>& bindImage, GLuint image, GLuint dark,
                      const std::function<void()>& draw, bool whole = true) {
    if (whole) {
        if (dark != 0) {
            bindImage(dark);
        } else {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        }
        draw();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glEnable(GL_CLIP_PLANE0);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(-1.0f, -1.0f);
    bindImage(image);
    draw();
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (whole) glDepthMask(GL_TRUE);
    glDisable(GL_CLIP_PLANE0);
}

void enableGeneration() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_Q);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGeni(GL_Q, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
}

void disableGeneration() {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_Q);
}

constexpr float wallGrey = 0.8f;      // the image's weight on the room
constexpr float wallStrength = 0.5f;  // the room's own textures' weight

// The colour unit 0 of the one pass needs for the image's weight f and the own texture's
// weight g.
float onePassColour(float imageWeight, float ownWeight) {
    return ownWeight / (2.0f - imageWeight);
}

// A square with the whole image on it, corner 1 at the image's (0, 0).
void drawTexturedSquare(GLuint texture, const std::array<Vector3, 4>& corners) {
    const GLfloat texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2fv(texCoords[i]);
        glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
    glEnd();
}

// Lines from `from` to each of `ends`, `width` pixels wide, in the grey `shade`.
void drawLines(const Vector3& from, const std::array<Vector3, 4>& ends, float width, float shade) {
    glLineWidth(width);
    glColor3f(shade, shade, shade);
    glBegin(GL_LINES);
    for (const Vector3& end : ends) {
        glVertex3f(from.x, from.y, from.z);
        glVertex3f(end.x, end.y, end.z);
    }
    glEnd();
}

}  // namespace

void Scene::drawScene() {
    // Every light's view is drawn before anything is cast: without framebuffer objects each one
    // is drawn in the back buffer's corner and cleared from it again.
    for (Projector& p : projectors) drawShadowSlide(p);
    if (wireframe || glIsEnabled(GL_LIGHTING)) {
        castImage(projectors[0], true);
        addImages(1, false);
        drawOwnPass(true, false);
    } else {
        const bool modelInOnePass = modelTakesOnePass();
        drawOwnPass(false, modelInOnePass);
        addImages(0, modelInOnePass);
    }
    multiplyUserModelColours();
    drawPanesAndSprites();
    if (frustumShown) {
        for (const Projector& p : projectors) drawFrustumEdges(p, &p == &projector());
    }
}

// The projectors from `first` on add their images, each under the camera view. With
// `modelInOnePass` the first projector's image is already on the model. The additive blend
// stays on for what is added after them, under the camera view, in white.
void Scene::addImages(std::size_t first, bool modelInOnePass) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    for (std::size_t i = first; i < projectors.size(); ++i) {
        glDisable(GL_LIGHTING);
        camera->apply();
        castImage(projectors[i], false, !(modelInOnePass && i == 0));
    }
    glDepthMask(GL_TRUE);
    disableGeneration();
    glDisable(GL_LIGHTING);
    camera->apply();  // the view again, without the model's rotation
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Eye-linear coordinates from the projector's planes on the active texture unit. Planes are
// transformed by the inverse of the modelview in force when they are given, which must be the
// camera's view.
void Scene::generateProjectedCoordinates(const Projector& p) const {
    enableGeneration();
    glPushMatrix();
    glMultMatrixf(p.projectorInverse.data());
    setEyePlanes(eyePlanes(p.glassDistance));
    glPopMatrix();
}

// One pass in place of the projection pass and the additive pass: unit 0 takes the surface's
// own texture as its drawing binds it, times the colour; unit 1 the projected image. Unit 1
// interpolates and doubles: 2 share * image + 2 (1 - share) * (own texture * colour), clamped
// once at the end as the additive blend clamps. For the two passes' f * image + g * own
// texture, share = f / 2 and colour = g / (2 - f); with f <= 1 and g <= 1 no step before the
// last exceeds 1, so nothing is clamped that the two passes keep. Only the rounding of unit
// 0's result to the colour buffer's steps, doubled, tells the two apart.
void Scene::beginOnePass(const Projector& p, float imageShare) const {
    const GLfloat share[4] = {imageShare, imageShare, imageShare, imageShare};
    activeTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, p.glassTexture);
    generateProjectedCoordinates(p);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_COLOR);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, share);
    activeTexture(GL_TEXTURE0);
}

// Unit 1 back to its start state: no texture, no generation, modulation.
void Scene::releaseSecondUnit() const {
    activeTexture(GL_TEXTURE1);
    disableGeneration();
    glDisable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    activeTexture(GL_TEXTURE0);
}

// The shadow's mask on unit 1 over the image on unit 0, at the same generated coordinates.
void Scene::beginMask(const Projector& p, GLuint mask) const {
    activeTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mask);
    generateProjectedCoordinates(p);
    activeTexture(GL_TEXTURE0);
}

// The projector's pass over the room and, with `onModel`, over the model; `first` for the first
// projector's in the older order, which lays the depth, else one added to it.
void Scene::castImage(const Projector& p, bool first, bool onModel) {
    const LightView room = roomView(p);
    const auto bindOnUnit0 = [](GLuint texture) { glBindTexture(GL_TEXTURE_2D, texture); };

    glPushMatrix();
    glMultMatrixf(p.projectorInverse.data());
    setClipPlane();
    glPopMatrix();

    glColor3f(wallGrey, wallGrey, wallGrey);
    generateProjectedCoordinates(p);
    if (room.mask != 0) beginMask(p, room.mask);
    drawSplitAtLight(
        bindOnUnit0, room.picture, 0, [&] { walls->draw(drawCallerTexture); }, first);
    if (room.mask != 0) releaseSecondUnit();
    if (!onModel) return;

    if (lightingOn) lightFrom(p);
    const float grey = modelGrey();
    glColor3f(grey, grey, grey);
    turnModel();
    const bool culled = beginViewCulling();
    // The model is split only when some of it can be behind the light, which is seldom.
    if (modelReachesBehindLight(p)) {
        drawSplitAtLight(
            bindOnUnit0, p.glassTexture, darkTexture, [&] { drawModel(drawCallerTexture); }, first);
    } else {
        bindOnUnit0(p.glassTexture);
        drawModel(drawCallerTexture);
    }
    if (culled) glDisable(GL_CULL_FACE);
}

// Given under the camera view, so the light stands at that point of the world.
void Scene::lightFrom(const Projector& p) const {
    glLightfv(GL_LIGHT0, GL_POSITION, p.lightPosition.data());
    glEnable(GL_LIGHTING);
}

// The models the room's drawing leaves in its grey take it in both passes; the teapot and the
// user's model are drawn in white.
float Scene::modelGrey() const {
    return modelIndex == teapotModel || modelIndex == userModelIndex ? 1.0f : wallGrey;
}

// The model's rotation, after the camera view.
void Scene::turnModel() const {
    glRotatef(rotationAngle.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotationAngle.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotationAngle.z, 0.0f, 0.0f, 1.0f);
}

// Whether the model gives in one pass what it gives in two: where the context has a second unit
// that can combine, for a model unlit, wholly in front of the first light, whose faces all take
// the image over their own texture. A shipped DXF layer without a texture is drawn untextured
// in both passes, twice its colour, where the one pass would lay the image over its colour
// once; the user's model is lit by the images and its colours multiply their sum, which the
// combination cannot weigh; lighting would have to weigh both textures, and unit 1 can weigh
// only one.
bool Scene::modelTakesOnePass() const {
    if (!onePassAllowed || activeTexture == nullptr || wireframe || lightingOn) return false;
    if (modelReachesBehindLight(projectors[0])) return false;
    if (modelIndex >= firstSolidModel && modelIndex < firstSolidModel + solidCount) {
        for (const DxfLayer& layer : solids[modelIndex - firstSolidModel]->layers)
            if (layer.faceCount != 0 && !layer.flag) return false;
        return true;
    }
    if (userModelShown()) return false;
    return modelIndex == ringModel || modelIndex == sphereModel || modelIndex == teapotModel;
}

// What is known of the displayed model's surface; the ring and the sphere count as open.
SurfaceShape Scene::displayedSurface() const {
    if (modelIndex == teapotModel) return teapot->surface;
    if (modelIndex >= firstSolidModel && modelIndex < firstSolidModel + solidCount)
        return solids[modelIndex - firstSolidModel]->surface;
    if (modelIndex == userModelIndex && userModel) return userModel->surface();
    return {};
}

// Whether `point` stands outside the sphere the model turns in, by more than `clearance`.
bool Scene::outsideModelReach(const Vector3& point, double clearance) const {
    const double distance = std::sqrt(double(point.x) * point.x + double(point.y) * point.y +
                                      double(point.z) * point.z);
    return distance > 1.001 * displayedModelReach() + clearance;
}

// A closed model seen from outside shows only its front faces: its back faces lie behind them
// and fail the depth test. They are culled, which spares their filling, when the camera and
// its near plane stand outside the sphere the model turns in, and not in wireframe, where the
// back faces' outlines show. Which faces are the front ones the model's surface tells.
bool Scene::beginViewCulling() const {
    const SurfaceShape surface = displayedSurface();
    if (wireframe || !surface.closed) return false;
    if (!outsideModelReach(camera->position, nearPlaneReach(viewportWidth, viewportHeight)))
        return false;
    glEnable(GL_CULL_FACE);
    glCullFace(surface.facesInward ? GL_FRONT : GL_BACK);
    return true;
}

// The model turns about the origin and stays within its reach of it; the origin's depth in
// the light's view tells how far in front of the light it stands.
bool Scene::modelReachesBehindLight(const Projector& p) const {
    const ClipPlane front = frontOfLightPlane();
    const double originDepth = p.projectorView[14];  // z of (0, 0, 0, 1) in the light's eye space
    return front[2] * originDepth + front[3] <= displayedModelReach();
}

// The user's model has been fitted into the model slot, so the slot bounds its reach (with
// room for the rounding the fitting allows). A model whose reach is not measured reaches
// everywhere, which keeps every use of it on the safe side.
float Scene::displayedModelReach() const {
    if (modelIndex == userModelIndex) return modelSlotRadius * 1.001f;
    if (modelIndex >= 0 && modelIndex < modelCount) return modelReach[modelIndex];
    return std::numeric_limits<float>::infinity();
}

// The surfaces' own textures, the room's at half strength: added over the images (`added`),
// or drawn first, laying the frame's depth, where the model may take the first projector's
// image in the same pass. The model comes first, so that the room behind it fails the depth
// test before it is filled.
void Scene::drawOwnPass(bool added, bool modelInOnePass) {
    disableGeneration();
    if (added) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    camera->apply();
    if (userModelShown()) {
        drawUserModelInViewLight();
    } else {
        drawModelOwnTextures(modelInOnePass);
    }
    glDisable(GL_LIGHTING);

    camera->apply();  // the view again, without the model's rotation
    glColor3f(wallStrength, wallStrength, wallStrength);
    walls->draw(drawOwnTextures);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// The shipped models' own textures, lit by the first projector's light when lighting is on.
void Scene::drawModelOwnTextures(bool modelInOnePass) const {
    if (lightingOn) lightFrom(projectors[0]);
    const float grey = modelGrey();
    if (modelInOnePass) {
        beginOnePass(projectors[0], grey / 2.0f);
        const float colour = onePassColour(grey, grey);
        glColor3f(colour, colour, colour);
    } else {
        glColor3f(grey, grey, grey);
    }
    turnModel();
    const bool culled = beginViewCulling();
    // The ring and the sphere bind no texture of their own and are drawn with this one.
    glBindTexture(GL_TEXTURE_2D, solids[0]->layers[0].texture);
    drawModel(drawOwnTextures);
    if (culled) glDisable(GL_CULL_FACE);
    if (modelInOnePass) releaseSecondUnit();
}

bool Scene::userModelShown() const {
    return modelIndex == userModelIndex && userModel != nullptr;
}

// The light a user's model takes from the viewer's side, in white: a dim ambient light and a
// light from the camera, so that outside every beam its form still reads, each face in the
// grey of its slope to the view. Lit on both sides, since an open model shows its inside.
// The projectors' images are added to this light, and the model's own colours then multiply
// the sum (multiplyUserModelColours).
void Scene::drawUserModelInViewLight() const {
    // Chosen by eye on textured and plain models under the stained glass: a quarter of the
    // light everywhere (with the light model's 0.2), up to seven tenths on faces square to the
    // view, so that a face outside the beams is dimmer than one inside it.
    const GLfloat ambient[] = {0.05f, 0.05f, 0.05f, 1.0f};
    const GLfloat diffuse[] = {0.45f, 0.45f, 0.45f, 1.0f};
    const GLfloat fromCamera[] = {0.0f, 0.0f, 1.0f, 0.0f};  // directional, in eye space
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT1, GL_POSITION, fromCamera);
    glPopMatrix();
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    turnModel();
    const bool culled = beginViewCulling();
    drawModel(drawCallerTexture);
    if (culled) glDisable(GL_CULL_FACE);
    glPopAttrib();
}

// The user's model's own colours and textures times the light the frame has gathered on it:
// the same faces once more, at the depth they laid, blended by multiplication. A face under a
// white image shows its own texture; under a coloured one, its texture tinted.
void Scene::multiplyUserModelColours() const {
    if (!userModelShown()) return;
    disableGeneration();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthMask(GL_FALSE);
    camera->apply();
    turnModel();
    const bool culled = beginViewCulling();
    drawModel(drawOwnTextures);
    if (culled) glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);  // an untextured face switched it off
    camera->apply();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void Scene::drawPanesAndSprites() const {
    for (const Projector& p : projectors) {
        drawTexturedSquare(p.glassTexture, p.glassCorners);
        drawTexturedSquare(spotTexture, p.spotCorners);
    }
    glDisable(GL_BLEND);
}

// A thin white line over a wider black one reads against the dark wall and the bright image
// alike. The lines keep the depth test, so the model hides them where it stands in the way.
// The active projector's line is white, the others' grey.
void Scene::drawFrustumEdges(const Projector& p, bool active) const {
    const float otherShade = 0.5f;
    const Vector3 light = {p.lightPosition[0], p.lightPosition[1], p.lightPosition[2]};
    std::array<Vector3, 4> ends{};
    if (!frustumEdgeEnds(p.projectorInverse, light, p.glassDistance, *walls, edgeReach, ends))
        return;
    glDisable(GL_TEXTURE_2D);
    drawLines(light, ends, edgeOutlineWidth, 0.0f);
    drawLines(light, ends, 1.0f, active ? 1.0f : otherShade);
    glLineWidth(1.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

// In the order of drawModel; no model reaches nowhere.
void Scene::measureModels() {
    modelReach[ringModel] = ringReach(ringRings, ringSegments);
    modelReach[sphereModel] = sphereRadius;
    modelReach[teapotModel] = meshReach(*teapot);
    for (int i = 0; i < solidCount; ++i) modelReach[firstSolidModel + i] = dxfReach(*solids[i]);
    modelReach[noModel] = 0.0f;
}

void Scene::drawModel(int mode) const {
    if (modelIndex == ringModel) {
        drawRing(ringRings, ringSegments);
    } else if (modelIndex == sphereModel) {
        drawSphere(sphereRadius, sphereBands, sphereSlices);
    } else if (modelIndex == teapotModel) {
        glColor3f(1.0f, 1.0f, 1.0f);
        teapot->draw(mode);
        glColor3f(1.0f, 1.0f, 1.0f);
    } else if (modelIndex >= firstSolidModel && modelIndex < firstSolidModel + solidCount) {
        solids[modelIndex - firstSolidModel]->draw(mode);
    } else if (modelIndex == userModelIndex && userModel) {
        glColor3f(1.0f, 1.0f, 1.0f);
        userModel->draw(mode);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
}
