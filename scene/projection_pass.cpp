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
// The passes come in the order the frame's plan (scene/frame_plan.h) gives, and each does what
// the plan says of it; nothing here decides which passes a frame draws.
#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <limits>

#include "gfx/gl_state.h"
#include "models/drawing_mode.h"
#include "scene/frame_plan.h"
#include "scene/light_geometry.h"
#include "scene/model_state.h"
#include "scene/scene.h"

namespace {

constexpr float edgeReach = 100.0f;  // world units: how far an edge runs if it meets no wall
// The edge's two lines, in pixels. Smoothed lines fade out over their last pixel on either
// side, so the white one is wide enough to keep a fully covered middle, and the black one
// leaves a pixel of outline on each side of it.
constexpr float edgeOutlineWidth = 4.0f;
constexpr float edgeWidth = 2.0f;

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

// What the frame's plan is made from: the scene's own state this frame.
FrameState Scene::frameState() const {
    FrameState state;
    state.pipeline = pipeline;
    state.wireframe = wireframe;
    state.lightingOn = lightingOn;
    state.litFromLoading = litFromLoading;
    state.onePassOffered = onePassAllowed && activeTexture != nullptr;
    state.shadowOn = shadowOn;
    state.frustumShown = frustumShown;
    state.modelShown = shownModel->drawsAnything();
    state.modelColours = shownModel->colours();
    state.imageOverOwnTextures = shownModel->imageOverOwnTextures();
    state.surface = shownModel->surface();
    state.cameraOutsideModel =
        outsideModelReach(camera->position, nearPlaneReach(viewportWidth, viewportHeight));
    state.projectorCount = projectors.size();
    for (std::size_t i = 0; i < projectors.size(); ++i) {
        const Projector& p = projectors[i];
        const std::array<float, 4>& light = p.lightPosition;
        state.projectors[i].modelBehindLight = modelReachesBehindLight(p);
        state.projectors[i].lightOutsideModel =
            outsideModelReach({light[0], light[1], light[2]}, lightClearance);
        state.projectors[i].shadowHasRoom = lightViewHasRoom(p);
    }
    return state;
}

void Scene::drawFrame(const FramePlan& plan) {
    for (FrameStep step : plan) {
        switch (step) {
            case FrameStep::lightViews:
                for (std::size_t i = 0; i < projectors.size(); ++i)
                    drawLightView(projectors[i], plan.projectors[i]);
                break;
            case FrameStep::shadedSurfaces:
                drawShadedSurfaces(plan, ShadedPart::whole);
                break;
            case FrameStep::shadedFirstImage:
                drawShadedSurfaces(plan, ShadedPart::firstImage);
                break;
            case FrameStep::shadedRestAdded:
                drawShadedSurfaces(plan, ShadedPart::restAdded);
                break;
            case FrameStep::ownColoursLayingDepth:
                drawOwnColours(plan, false);
                break;
            case FrameStep::firstImageLayingDepth:
                castImage(plan, 0, true);
                break;
            case FrameStep::addedImages:
                addImages(plan);
                break;
            case FrameStep::ownColoursAdded:
                drawOwnColours(plan, true);
                break;
            case FrameStep::modelColoursMultiplied:
                multiplyModelColours(plan);
                break;
            case FrameStep::panesAndSprites:
                drawPanesAndSprites();
                break;
            case FrameStep::frustumEdges:
                for (const Projector& p : projectors) drawFrustumEdges(p, &p == &projector());
                break;
        }
    }
}

// The projectors from the plan's first added one on add their images, each under the camera
// view. The additive blend stays on for what is added after them, under the camera view, in
// white.
void Scene::addImages(const FramePlan& plan) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    for (std::size_t i = plan.firstAddedImage; i < projectors.size(); ++i) {
        glDisable(GL_LIGHTING);
        camera->apply();
        castImage(plan, i, false);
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

// Projector `index`'s pass over the room and, where its plan says so, over the model; with
// `layingDepth` the first of the frame, which writes the depth, else one added to it.
void Scene::castImage(const FramePlan& plan, std::size_t index, bool layingDepth) {
    const Projector& p = projectors[index];
    const ProjectorPlan& planned = plan.projectors[index];
    const LightView room = roomView(p);
    const auto bindOnUnit0 = [](GLuint texture) { glBindTexture(GL_TEXTURE_2D, texture); };

    glPushMatrix();
    glMultMatrixf(p.projectorInverse.data());
    setClipPlane();
    glPopMatrix();

    // The first frame's room under the first image takes the light loading left on.
    if (layingDepth && plan.firstImageLit) glEnable(GL_LIGHTING);
    glColor3f(wallGrey, wallGrey, wallGrey);
    generateProjectedCoordinates(p);
    if (room.mask != 0) beginMask(p, room.mask);
    drawSplitAtLight(
        bindOnUnit0, room.picture, 0, [&] { walls->draw(drawCallerTexture); }, layingDepth);
    if (room.mask != 0) releaseSecondUnit();
    if (!planned.imageOnModel) return;

    if (plan.modelLitByProjectors) lightFrom(p);
    const float grey = modelGrey();
    glColor3f(grey, grey, grey);
    turnModel();
    beginCulling(plan.culling);
    if (planned.modelSplitAtLight) {
        drawSplitAtLight(
            bindOnUnit0, p.glassTexture, darkTexture, [&] { shownModel->draw(drawCallerTexture); },
            layingDepth);
    } else {
        bindOnUnit0(p.glassTexture);
        shownModel->draw(drawCallerTexture);
    }
    endCulling(plan.culling);
}

// Given under the camera view, so the light stands at that point of the world.
void Scene::lightFrom(const Projector& p) const {
    glLightfv(GL_LIGHT0, GL_POSITION, p.lightPosition.data());
    glEnable(GL_LIGHTING);
}

// The models the room's drawing leaves in its grey take it in both passes; the teapot and the
// user's model are drawn in white.
float Scene::modelGrey() const {
    return shownModel->colours() == ModelColours::roomGrey ? wallGrey : 1.0f;
}

// The model's rotation, after the camera view.
void Scene::turnModel() const {
    glRotatef(lasting.rotationAngle.x, 1.0f, 0.0f, 0.0f);
    glRotatef(lasting.rotationAngle.y, 0.0f, 1.0f, 0.0f);
    glRotatef(lasting.rotationAngle.z, 0.0f, 0.0f, 1.0f);
}

// Whether `point` stands outside the sphere the model turns in, by more than `clearance`.
bool Scene::outsideModelReach(const Vector3& point, double clearance) const {
    const double distance = std::sqrt(double(point.x) * point.x + double(point.y) * point.y +
                                      double(point.z) * point.z);
    return distance > 1.001 * shownModel->reach() + clearance;
}

void Scene::beginCulling(FaceCulling culling) const {
    if (culling == FaceCulling::none) return;
    glEnable(GL_CULL_FACE);
    glCullFace(culling == FaceCulling::frontFaces ? GL_FRONT : GL_BACK);
}

void Scene::endCulling(FaceCulling culling) const {
    if (culling != FaceCulling::none) glDisable(GL_CULL_FACE);
}

// The model turns about the origin and stays within its reach of it; the origin's depth in
// the light's view tells how far in front of the light it stands.
bool Scene::modelReachesBehindLight(const Projector& p) const {
    const ClipPlane front = frontOfLightPlane();
    const double originDepth = p.projectorView[14];  // z of (0, 0, 0, 1) in the light's eye space
    return front[2] * originDepth + front[3] <= shownModel->reach();
}

// The surfaces' own colours, the room's textures at half strength: added over the images
// (`added`), or drawn first, laying the frame's depth. The model comes first, so that the room
// behind it fails the depth test before it is filled.
void Scene::drawOwnColours(const FramePlan& plan, bool added) {
    disableGeneration();
    if (added) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
    camera->apply();
    if (plan.modelOwnColours == ModelOwnColours::viewLight) {
        drawModelInViewLight(plan);
    } else {
        drawModelOwnTextures(plan);
    }
    glDisable(GL_LIGHTING);

    camera->apply();  // the view again, without the model's rotation
    glColor3f(wallStrength, wallStrength, wallStrength);
    walls->draw(drawOwnTextures);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// The model's own textures, lit by the first projector's light when lighting is on, and with
// the first projector's image in the same pass where the plan says so.
void Scene::drawModelOwnTextures(const FramePlan& plan) const {
    const bool onePass = plan.modelOwnColours == ModelOwnColours::ownTexturesAndFirstImage;
    if (plan.modelLitByProjectors) lightFrom(projectors[0]);
    const float grey = modelGrey();
    if (onePass) {
        beginOnePass(projectors[0], grey / 2.0f);
        const float colour = onePassColour(grey, grey);
        glColor3f(colour, colour, colour);
    } else {
        glColor3f(grey, grey, grey);
    }
    turnModel();
    beginCulling(plan.culling);
    // The ring and the sphere bind no texture of their own and are drawn with this one.
    glBindTexture(GL_TEXTURE_2D, solids[0]->layers[0].texture);
    shownModel->draw(drawOwnTextures);
    endCulling(plan.culling);
    if (onePass) releaseSecondUnit();
}

// The light a model lit by the images takes from the viewer's side, in white: a dim ambient
// light and a light from the camera, so that outside every beam its form still reads, each
// face in the grey of its slope to the view. Lit on both sides, since an open model shows its
// inside. The projectors' images are added to this light, and the model's own colours then
// multiply the sum (multiplyModelColours).
void Scene::drawModelInViewLight(const FramePlan& plan) const {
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
    beginCulling(plan.culling);
    shownModel->draw(drawCallerTexture);
    endCulling(plan.culling);
    glPopAttrib();
}

// The model's own colours and textures times the light the frame has gathered on it: the same
// faces once more, at the depth they laid, blended by multiplication. A face under a white
// image shows its own texture; under a coloured one, its texture tinted.
void Scene::multiplyModelColours(const FramePlan& plan) const {
    disableGeneration();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthMask(GL_FALSE);
    camera->apply();
    turnModel();
    beginCulling(plan.culling);
    shownModel->draw(drawOwnTextures);
    endCulling(plan.culling);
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
// The active projector's line is white, the others' grey. They are smoothed (GL 1.1's line
// antialiasing: each pixel's coverage as its alpha, blended over what is there) rather than
// drawn as thin quads, which would need the edge's direction on the screen worked out here.
void Scene::drawFrustumEdges(const Projector& p, bool active) const {
    const float otherShade = 0.5f;
    const Vector3 light = {p.lightPosition[0], p.lightPosition[1], p.lightPosition[2]};
    std::array<Vector3, 4> ends{};
    if (!frustumEdgeEnds(p.projectorInverse, light, p.glassDistance, *walls, edgeReach, ends))
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT |
                 GL_HINT_BIT);
    // Neither line writes depth, so the white one is tested against the room and the model
    // only, not against the black one beneath it, whose smoothed depth differs a little.
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawLines(light, ends, edgeOutlineWidth, 0.0f);
    drawLines(light, ends, edgeWidth, active ? 1.0f : otherShade);
    glPopAttrib();
    glColor3f(1.0f, 1.0f, 1.0f);
}
