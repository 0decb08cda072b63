// Drawing an OBJ model from vertex arrays, one glDrawArrays per material, in the drawing modes
// of the 3DS model: a textured part takes its own texture (mode 1) or the caller's (mode 2)
// under white; an untextured part is drawn in its material's colour, or in white under the
// caller's texture in mode 2. As with the 3DS model, nothing is restored afterwards but the
// client arrays, which are switched off again.
#include <GL/gl.h>

#include "models/drawing_mode.h"
#include "models/obj_model.h"

namespace {

void setPartState(const ObjPart& part, int mode) {
    bool textured = part.texture != 0;
    if (textured && mode != drawUntextured) {
        glEnable(GL_TEXTURE_2D);
        if (mode == drawOwnTextures) glBindTexture(GL_TEXTURE_2D, part.texture);
        glColor3ub(255, 255, 255);
        return;
    }
    if (mode != drawCallerTexture) glDisable(GL_TEXTURE_2D);
    bool coloured = part.hasMaterial && !textured && mode != drawCallerTexture;
    if (coloured)
        glColor3ub(part.colour[0], part.colour[1], part.colour[2]);
    else
        glColor3ub(255, 255, 255);
}

// A user's model: the texture, else the vertex colours, else the material's Kd, else grey;
// every part under the caller's image in mode 2. Returns whether the colour array is used.
bool setOwnPartState(const ObjPart& part, int mode) {
    bool diffuse = part.hasMaterial && part.hasDiffuse;
    ByteColour colour =
        diffuse ? ByteColour{part.colour[0], part.colour[1], part.colour[2]} : neutralGrey;
    bool white = setOwnColourState(part.texture, colour, mode);
    if (white || part.colours.empty()) return false;
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, part.colours.data());
    return true;
}

}  // namespace

// GL leaves the current colour undefined after a draw from an enabled colour array; it is set
// back to the colour of the last corner drawn.
void ObjModel::draw(int mode) const {
    for (const ObjPart& part : parts) {
        bool colourArray = false;
        if (ownColours)
            colourArray = setOwnPartState(part, mode);
        else
            setPartState(part, mode);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(Vector3), part.positions.data());
        glNormalPointer(GL_FLOAT, sizeof(Vector3), part.normals.data());
        bool texCoords = part.texture != 0 && !part.texCoords.empty();
        if (texCoords) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vector2), part.texCoords.data());
        }
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(part.positions.size()));
        if (texCoords) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (colourArray) {
            glDisableClientState(GL_COLOR_ARRAY);
            const ByteColour& last = part.colours.back();
            glColor3ub(last[0], last[1], last[2]);
        }
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
}
