// The model's shadow on the room, by the light's-eye method of projective texturing: the model
// in black is drawn from the light's view into a texture, over the projected image, and that
// texture is projected onto the room in place of the image. The model itself still takes the
// whole image. Where the context offers framebuffer objects the light's view is drawn straight
// into a 1024 x 1024 texture, and where it has a second texture unit as well, over white
// rather than over the image: a mask that the room takes on that unit over the plain image,
// which spares filling a million texels with the image in every frame. Otherwise the light's
// view is drawn into a square at the window's corner, copied into the texture and cleared
// again before the frame is drawn over it.
#include <GL/gl.h>

#include <vector>

#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "scene/light_geometry.h"
#include "scene/scene.h"

namespace {

// Texels a side of the light's view. The largest is fine enough that the shadow's outline on
// the far wall steps by less than a pixel, at a cost of 4 MB. Without framebuffer objects the
// view is drawn in the back buffer, in the largest power-of-two square that fits it; a window
// smaller than the smallest square in either direction has no room for the light's view, and
// its room then takes the plain image, without the shadow.
constexpr int largestShadowSide = 1024;
constexpr int smallestShadowSide = 256;

int largestSquareIn(int width, int height) {
    int side = largestShadowSide;
    while (side > width || side > height) side /= 2;
    return side;
}

// Plain clamping with linear filtering blends the edge texels with the black border colour,
// which serves as well where edge clamping is not offered. Four bytes a texel: the layout the
// rasteriser clears, draws and samples fastest.
GLuint makeBlackTexture(int side) {
    std::vector<GLubyte> black(4 * static_cast<std::size_t>(side) * side);
    GLuint name =
        newBoundTexture(GL_LINEAR, GL_LINEAR, edgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 black.data());
    return name;
}

// One white texel, sampled nearest and repeated, so that every coordinate, however far out,
// reads white (a clamped, linearly filtered texel would blend with the black border).
GLuint makeWhiteTexture() {
    const GLubyte white[4] = {255, 255, 255, 255};
    GLuint name = newBoundTexture(GL_NEAREST, GL_NEAREST, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return name;
}

// The image over the whole square, texel for texel where the image has the square's size.
void drawImageSquare(GLuint image) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, image);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

}  // namespace

// Whether the projector's light's view can be drawn this frame: into its framebuffer object,
// or into a square of the window that is large enough.
bool Scene::lightViewHasRoom(const Projector& p) const {
    return p.shadowFramebuffer != 0 ||
           largestSquareIn(viewportWidth, viewportHeight) >= smallestShadowSide;
}

// Made once per scene, after the GL state, and deleted with the other textures; the first
// projector's light's view with them. The shadow's texture at its largest side when a framebuffer
// object can draw into it, else at the first frame that casts a shadow, at the side the window
// allows. It is filtered linearly without mipmaps: their chain would have to be rebuilt from the
// light's view in every frame, which costs Mesa's rasteriser more than the whole 1024 x 1024 view,
// and the walls show the view at about its own size, where the linear filter alone keeps the
// outline smooth.
void Scene::makeProjectorTextures() {
    darkTexture = makeBlackTexture(1);
    whiteTexture = makeWhiteTexture();
    activeTexture = activeTextureCall();
    framebuffer = framebufferCalls();
    makeLightView(projectors[0]);
}

// A projector's light's view, where framebuffer objects can draw it; otherwise it is made at
// its first shadow.
void Scene::makeLightView(Projector& p) {
    if (!framebuffer) return;
    p.shadowTexture = makeBlackTexture(largestShadowSide);
    p.shadowSide = largestShadowSide;
    framebuffer.generate(1, &p.shadowFramebuffer);
    framebuffer.bind(GL_FRAMEBUFFER, p.shadowFramebuffer);
    framebuffer.attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.shadowTexture,
                              0);
    const bool complete = framebuffer.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    framebuffer.bind(GL_FRAMEBUFFER, 0);
    if (!complete) {
        deleteLightView(p);
        useBackBufferForShadow();
    }
}

// The light's view and its framebuffer object go with the projector.
void Scene::deleteLightView(Projector& p) {
    if (p.shadowFramebuffer != 0) framebuffer.remove(1, &p.shadowFramebuffer);
    p.shadowFramebuffer = 0;
    if (p.shadowTexture != 0) glDeleteTextures(1, &p.shadowTexture);
    p.shadowTexture = 0;
    p.shadowSide = 0;
}

bool Scene::shadowIsMask(const Projector& p) const {
    return p.shadowFramebuffer != 0 && activeTexture != nullptr;
}

// Every projector's framebuffer object and texture go; the back buffer's square takes their
// place.
void Scene::useBackBufferForShadow() {
    for (Projector& p : projectors) deleteLightView(p);
    framebuffer = FramebufferCalls{};
}

// The side of the light's view this frame, its texture made to that side.
int Scene::shadowSideThisFrame(Projector& p) {
    if (p.shadowFramebuffer != 0) return p.shadowSide;
    const int side = largestSquareIn(viewportWidth, viewportHeight);
    if (side != p.shadowSide) {
        if (p.shadowTexture != 0) glDeleteTextures(1, &p.shadowTexture);
        p.shadowTexture = makeBlackTexture(side);
        p.shadowSide = side;
    }
    return side;
}

// Draws the light's view into the shadow's texture, where the plan casts a shadow (T on, a
// model shown, room for the view); otherwise the room takes the image itself.
//
// A closed surface seen from a light outside it covers with its front faces alone everything
// it covers at all: any line of sight that enters it leaves it again, once through a face
// turned towards the light. Which way the faces turn does not matter, so a solid whose faces
// all look inwards casts the same shadow too. The plan culls the back faces only where the
// light stands outside the sphere the model turns in (its near plane included), or the light's
// view would cut the surface open, and not in wireframe, where the back faces' outlines cast
// their shadows as well.
void Scene::drawLightView(Projector& p, const ProjectorPlan& planned) {
    p.lightViewCurrent = false;
    if (!planned.castsShadow) return;
    const int side = shadowSideThisFrame(p);

    // Everything changed here comes back with the attributes and the two matrices.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT |
                 GL_SCISSOR_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    // No depth test, and so no depth written: the model only blacks out, whichever of its
    // faces is nearer, and the frame's depth buffer stays clear.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (p.shadowFramebuffer != 0) framebuffer.bind(GL_FRAMEBUFFER, p.shadowFramebuffer);
    glViewport(0, 0, side, side);
    if (shadowIsMask(p)) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        drawImageSquare(p.glassTexture);
    }

    // The model as the light sees it, turned as in the frame. A blend that keeps nothing
    // writes black whatever colour or texture the model's drawing sets. In wireframe the
    // model casts the shadow of its outlines.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(lightViewProjection(p.glassDistance).data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(p.projectorView.data());
    turnModel();
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ZERO);
    if (planned.shadowCullsBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    // The shader pipeline draws the same black from the position alone, which spares Mesa
    // fetching and passing on the model's colours, normals and texture coordinates.
    const bool shaded = pipeline == Pipeline::shaders;
    if (shaded) shaders->calls().useProgram(shaders->lightViewProgram());
    shownModel->draw(drawUntextured);
    if (shaded) shaders->calls().useProgram(0);

    if (p.shadowFramebuffer != 0) {
        framebuffer.bind(GL_FRAMEBUFFER, 0);
    } else {
        glBindTexture(GL_TEXTURE_2D, p.shadowTexture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, side, side);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, side, side);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    p.lightViewCurrent = true;
}

LightView Scene::roomView(const Projector& p) const {
    if (!p.lightViewCurrent) return {p.glassTexture, 0};
    if (shadowIsMask(p)) return {p.glassTexture, p.shadowTexture};
    return {p.shadowTexture, 0};
}

LightView Scene::lightView() const {
    return roomView(projector());
}
