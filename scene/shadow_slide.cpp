// The model's shadow on the room, by the light's-eye method of projective texturing: the
// projected image and, over it, the model in black are drawn from the light's view into a
// small square at the window's corner, copied into a texture, and that texture is projected
// onto the room in place of the image. The model itself still takes the whole image. The
// square is cleared again before the frame is drawn over it.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "scene/light_geometry.h"
#include "scene/model_state.h"
#include "scene/scene.h"

namespace {

// Texels a side: the size of the stained-glass image, and a small share of the window's
// pixels (an eighth of 800 x 600). A window smaller than this in either direction has no room
// for the light's view, and its room then takes the plain image, without the shadow.
constexpr int shadowSlideSide = 256;

// Plain clamping with linear filtering blends the edge texels with the black border colour,
// which serves as well where edge clamping is not offered.
GLuint makeBlackTexture(int side) {
    std::vector<GLubyte> black(4 * static_cast<std::size_t>(side) * side);
    GLuint name =
        newBoundTexture(GL_LINEAR, GL_LINEAR, edgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, side, side, 0, GL_RGB, GL_UNSIGNED_BYTE, black.data());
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

// A closed surface seen from a light outside it covers with its front faces alone everything
// it covers at all: any line of sight that enters it leaves it again, once through a face
// turned towards the light. Which way the faces turn does not matter, so a solid whose faces
// all look inwards casts the same shadow too. The light must stand outside the sphere the
// model turns in (its near plane included), or the light's view cuts the surface open; and
// in wireframe the back faces' outlines cast their shadows as well.
bool Scene::shadowCullsBackFaces() const {
    if (wireframe) return false;
    bool closed = false;
    if (modelIndex == teapotModel) {
        closed = teapot->closed;
    } else if (modelIndex >= firstSolidModel && modelIndex < firstSolidModel + solidCount) {
        closed = solids[modelIndex - firstSolidModel]->closed;
    }
    if (!closed) return false;
    const float lightDistance =
        std::sqrt(lightPosition[0] * lightPosition[0] + lightPosition[1] * lightPosition[1] +
                  lightPosition[2] * lightPosition[2]);
    return lightDistance > 1.001f * displayedModelReach() + lightClearance;
}

// Both are made once per scene, after the GL state, and deleted with the other textures.
void Scene::makeProjectorTextures() {
    shadowTexture = makeBlackTexture(shadowSlideSide);
    darkTexture = makeBlackTexture(1);
}

// Draws and copies the light's view; false when there is no shadow to cast this frame (T off,
// no model, or a window too small for the square), and the room takes the image itself.
bool Scene::drawShadowSlide() {
    if (!shadowOn || modelIndex == noModel) return false;
    if (viewportWidth < shadowSlideSide || viewportHeight < shadowSlideSide) return false;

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
    glViewport(0, 0, shadowSlideSide, shadowSlideSide);
    drawImageSquare(glassTexture);

    // The model as the light sees it, turned as in the frame. A blend that keeps nothing
    // writes black whatever colour or texture the model's drawing sets. In wireframe the
    // model casts the shadow of its outlines.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(lightViewProjection(glassDistance).data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(projectorView.data());
    glRotatef(rotationAngle.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotationAngle.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotationAngle.z, 0.0f, 0.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ZERO);
    if (shadowCullsBackFaces()) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    drawModel(drawUntextured);

    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, shadowSlideSide, shadowSlideSide);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, shadowSlideSide, shadowSlideSide);
    glClear(GL_COLOR_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    return true;
}
