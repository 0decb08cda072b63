// The drawing state of a user's model's faces: texture and colour by drawing mode.
#include "models/own_colours.h"

#include "models/drawing_mode.h"

bool setOwnColourState(GLuint texture, const ByteColour& colour, int mode) {
    bool textured = texture != 0 && mode != drawUntextured;
    if (mode == drawCallerTexture || textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    if (textured && mode == drawOwnTextures) glBindTexture(GL_TEXTURE_2D, texture);
    if (textured || mode == drawCallerTexture) {
        glColor3ub(255, 255, 255);
        return true;
    }
    glColor3ub(colour[0], colour[1], colour[2]);
    return false;
}
