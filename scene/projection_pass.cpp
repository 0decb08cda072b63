// The drawing of a frame. The projection pass casts the stained-glass image from the light onto
// the room and the model through eye-linear texture coordinates; the additive pass then adds
// the models' own textures, the room's at half strength, the glass pane and the light sprite.
// The texture matrix is never touched: the whole projection lives in the generation planes,
// given under the camera view times the projector's inverse view, so every vertex is mapped
// by its position in the projector's eye space.
#include <GL/gl.h>

#include "models/drawing_mode.h"
#include "models/ring.h"
#include "models/sphere.h"
#include "scene/light_geometry.h"
#include "scene/model_state.h"
#include "scene/scene.h"

namespace {

constexpr int ringRings = 20;
constexpr int ringSegments = 40;
constexpr float sphereRadius = 2.0f;
constexpr int sphereBands = 20;  // per hemisphere
constexpr int sphereSlices = 40;

void setEyePlanes(const EyePlanes& planes) {
    glTexGenfv(GL_S, GL_EYE_PLANE, planes.s.data());
    glTexGenfv(GL_T, GL_EYE_PLANE, planes.t.data());
    glTexGenfv(GL_Q, GL_EYE_PLANE, planes.q.data());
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

}  // namespace

void Scene::drawScene() {
    castImage();
    addOwnTextures();
    drawPaneAndSprite();
}

void Scene::castImage() {
    const float wallGrey = 0.8f;

    enableGeneration();
    // Planes are transformed by the inverse of the modelview in force when they are given.
    glPushMatrix();
    glMultMatrixf(projectorInverse.data());
    setEyePlanes(eyePlanes(glassDistance));
    glPopMatrix();

    glBindTexture(GL_TEXTURE_2D, glassTexture);
    glColor3f(wallGrey, wallGrey, wallGrey);
    walls->draw(drawCallerTexture);

    if (lightingOn) {
        // Given under the camera view, so the light stands at that point of the world.
        glLightfv(GL_LIGHT0, GL_POSITION, lightPosition.data());
        glEnable(GL_LIGHTING);
    }
    glRotatef(rotationAngle.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotationAngle.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotationAngle.z, 0.0f, 0.0f, 1.0f);
    drawModel(drawCallerTexture);
}

void Scene::addOwnTextures() {
    const float wallStrength = 0.5f;

    disableGeneration();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // The ring and the sphere bind no texture of their own and are drawn with this one.
    glBindTexture(GL_TEXTURE_2D, solids[0]->layers[0].texture);
    drawModel(drawOwnTextures);
    glDisable(GL_LIGHTING);

    camera->apply();  // the view again, without the model's rotation
    glColor3f(wallStrength, wallStrength, wallStrength);
    walls->draw(drawOwnTextures);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void Scene::drawPaneAndSprite() const {
    drawTexturedSquare(glassTexture, glassCorners);
    drawTexturedSquare(spotTexture, spotCorners);
    glDisable(GL_BLEND);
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
