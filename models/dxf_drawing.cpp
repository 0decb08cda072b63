// Drawing a DxfModel: every face as one triangle strip, layer by layer, with the texture state
// the drawing mode asks for.
#include <GL/gl.h>

#include "models/drawing_mode.h"
#include "models/dxf_model.h"

namespace {

// The whole texture is stretched over every face: corner 1 at (0, 0), corner 2 at (1, 0),
// corner 3 at (1, 1), corner 4 at (0, 1).
constexpr GLfloat texCorner1[2] = {0.0f, 0.0f};
constexpr GLfloat texCorner2[2] = {1.0f, 0.0f};
constexpr GLfloat texCorner3[2] = {1.0f, 1.0f};
constexpr GLfloat texCorner4[2] = {0.0f, 1.0f};

void setTextureState(const DxfLayer& layer, int mode) {
    if (layer.flag && mode != drawUntextured) {
        glEnable(GL_TEXTURE_2D);
        if (mode != drawCallerTexture) glBindTexture(GL_TEXTURE_2D, layer.texture);
        return;
    }
    // Untextured layers stay untextured in every mode, so the projected image does not fall
    // on them; a zero colour leaves the caller's colour in place.
    glDisable(GL_TEXTURE_2D);
    if (layer.colour[0] + layer.colour[1] + layer.colour[2] != 0.0f)
        glColor4fv(layer.colour.data());
}

// The strip order 2, 1, 3, 4 splits the face along the diagonal from corner 1 to corner 3.
void drawFace(const DxfFace& face) {
    glBegin(GL_TRIANGLE_STRIP);
    glNormal3fv(&face.normal.x);
    glTexCoord2fv(texCorner2);
    glVertex3fv(&face.corners[1].x);
    glTexCoord2fv(texCorner1);
    glVertex3fv(&face.corners[0].x);
    glTexCoord2fv(texCorner3);
    glVertex3fv(&face.corners[2].x);
    glTexCoord2fv(texCorner4);
    glVertex3fv(&face.corners[3].x);
    glEnd();
}

}  // namespace

void DxfModel::draw(int mode) const {
    for (const DxfLayer& layer : layers) {
        if (layer.faceCount == 0) continue;
        setTextureState(layer, mode);
        for (const DxfFace& face : layer.faces) drawFace(face);
    }
    if (mode != drawUntextured) glEnable(GL_TEXTURE_2D);
}
