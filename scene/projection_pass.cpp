// The drawing of a frame. The projection pass casts the stained-glass image from the light onto
// the room and the model through eye-linear texture coordinates; the additive pass then adds
// the models' own textures, the room's at half strength, the glass pane and the light sprite;
// on V the frustum's edges follow. The texture matrix is never touched: the whole projection
// lives in the generation planes, given under the camera view times the projector's inverse
// view, so every vertex is mapped by its position in the projector's eye space.
//
// Eye-linear coordinates map points behind the light as well (q < 0 divides out to the same
// range), so a surface of the projection pass that reaches behind the light is drawn twice:
// whole with a black texel, which is what a point outside the frustum receives too, then
// clipped at the light's plane with the image over the part in front.
//
// The first projector's pass is the one of a scene with a single projector. Every further one
// adds its image to it, as real projectors' light adds up: over the depth the first pass laid,
// with the additive blend and without writing depth, only the part in front of its light,
// since what lies behind it or outside its frustum receives black from it, which adds nothing.
// The surfaces' own textures are added once, after every projector's pass.
#include <GL/gl.h>

#include <functional>
#include <limits>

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
    // The room takes the light's view with the model's shadow when there is one: the image as
    // the light sees it, or the plain image under the shadow's mask on unit 1. The room always
    // takes the two passes: it is a few hundred faces, whose cost is their pixels, and two
    // passes of one texture each fill them faster than one pass of two (Mesa's llvmpipe). The
    // model, whose cost is its vertices, takes one pass where that gives the same picture. A
    // lit model takes the two passes: the lighting would have to weigh both textures, and unit
    // 1 can weigh only one; so does the model in the first frame of a scene, still lit from
    // loading the teapot. In wireframe the additive pass adds a face's own texture once more on
    // every outline another face has drawn there already, which one pass does not repeat.
    //
    // Every light's view is drawn before anything is cast: without framebuffer objects each one
    // is drawn in the back buffer's corner and cleared from it again.
    for (Projector& p : projectors) drawShadowSlide(p);
    const bool modelInOnePass = onePassAllowed && activeTexture && !wireframe &&
                                !glIsEnabled(GL_LIGHTING) && !lightingOn && modelTakesOnePass();
    castImage(projectors[0], modelInOnePass);
    if (projectors.size() > 1) addFurtherProjectors();
    addOwnTextures(!modelInOnePass);
    drawPanesAndSprites();
    if (frustumShown) {
        for (const Projector& p : projectors) drawFrustumEdges(p, &p == &projector());
    }
}

// Each projector after the first adds its image, under the camera view as the first pass
// began; the model's rotation is in force again when they are done, as the additive pass of the
// own textures expects it.
void Scene::addFurtherProjectors() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    for (std::size_t i = 1; i < projectors.size(); ++i) {
        glDisable(GL_LIGHTING);
        camera->apply();
        castImage(projectors[i], false, false);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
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

// The projector's pass; `first` for the first projector's, which lays the depth, else one
// added to it.
void Scene::castImage(const Projector& p, bool modelInOnePass, bool first) {
    const LightView room = roomView(p);
    const GLuint roomImage = room.picture;
    const GLuint roomMask = room.mask;
    const float wallGrey = 0.8f;  // the image's weight on the room
    const auto bindOnUnit0 = [](GLuint texture) { glBindTexture(GL_TEXTURE_2D, texture); };
    const auto bindOnUnit1 = [this](GLuint texture) {
        activeTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, texture);
        activeTexture(GL_TEXTURE0);
    };

    glPushMatrix();
    glMultMatrixf(p.projectorInverse.data());
    setClipPlane();
    glPopMatrix();

    glColor3f(wallGrey, wallGrey, wallGrey);
    generateProjectedCoordinates(p);
    if (roomMask != 0) beginMask(p, roomMask);
    drawSplitAtLight(
        bindOnUnit0, roomImage, 0, [&] { walls->draw(drawCallerTexture); }, first);
    if (roomMask != 0) releaseSecondUnit();

    if (lightingOn) {
        // Given under the camera view, so the light stands at that point of the world.
        glLightfv(GL_LIGHT0, GL_POSITION, p.lightPosition.data());
        glEnable(GL_LIGHTING);
    }
    // The models the room's drawing leaves in its grey take it in both passes; the teapot and
    // the user's model are drawn in white.
    const float modelGrey =
        modelIndex == teapotModel || modelIndex == userModelIndex ? 1.0f : wallGrey;
    if (modelInOnePass) {
        disableGeneration();  // unit 0 takes the model's own texture coordinates
        beginOnePass(p, modelGrey / 2.0f);
        const float colour = onePassColour(modelGrey, modelGrey);
        glColor3f(colour, colour, colour);
        // The ring and the sphere bind no texture of their own and are drawn with this one.
        glBindTexture(GL_TEXTURE_2D, solids[0]->layers[0].texture);
    } else {
        glColor3f(modelGrey, modelGrey, modelGrey);
    }
    glRotatef(rotationAngle.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotationAngle.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotationAngle.z, 0.0f, 0.0f, 1.0f);
    const int mode = modelInOnePass ? drawOwnTextures : drawCallerTexture;
    const std::function<void(GLuint)> bindImage =
        modelInOnePass ? std::function<void(GLuint)>(bindOnUnit1) : bindOnUnit0;
    // The model is split only when some of it can be behind the light, which is seldom.
    if (modelReachesBehindLight(p)) {
        drawSplitAtLight(
            bindImage, p.glassTexture, darkTexture, [&] { drawModel(mode); }, first);
    } else {
        bindImage(p.glassTexture);
        drawModel(mode);
    }
    if (modelInOnePass) releaseSecondUnit();
}

// Whether the displayed model gives in one pass what it gives in two. A DXF layer without a
// texture is drawn untextured in both passes, twice its colour, where the one pass would lay
// the image over its colour once; the user's model is left to the two passes.
bool Scene::modelTakesOnePass() const {
    if (modelIndex >= firstSolidModel && modelIndex < firstSolidModel + solidCount) {
        for (const DxfLayer& layer : solids[modelIndex - firstSolidModel]->layers)
            if (layer.faceCount != 0 && !layer.flag) return false;
        return true;
    }
    return modelIndex == ringModel || modelIndex == sphereModel || modelIndex == teapotModel;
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

// The additive pass; the model's own textures only when the one pass has not drawn them.
void Scene::addOwnTextures(bool model) {
    const float wallStrength = 0.5f;

    disableGeneration();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    if (model) {
        // The ring and the sphere bind no texture of their own and are drawn with this one.
        glBindTexture(GL_TEXTURE_2D, solids[0]->layers[0].texture);
        drawModel(drawOwnTextures);
    }
    glDisable(GL_LIGHTING);

    camera->apply();  // the view again, without the model's rotation
    glColor3f(wallStrength, wallStrength, wallStrength);
    walls->draw(drawOwnTextures);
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
