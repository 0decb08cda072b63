// The drawing state of a user's model's faces: texture and colour by drawing mode.
#include "models/own_colours.h"

#include "models/drawing_mode.h"

bool setOwnColourState(GLuint texture, const ByteColour& colour, int mode, GLuint callerTexture) {
    bool textured = texture != 0 && mode != drawUntextured;
    bool overCallers = mode == drawOwnTexturesOverCallers;
    // The caller's image can cover a face that has no texture of its own, so texturing may be on
    // even when `texture` is 0.
    if (mode == drawCallerTexture || overCallers || textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    // An earlier face group may have left its own texture bound, so callerTexture is bound again;
    // drawCallerTexture binds nothing and relies on the current binding.
    if (textured && (mode == drawOwnTextures || overCallers))
        glBindTexture(GL_TEXTURE_2D, texture);
    else if (overCallers)
        glBindTexture(GL_TEXTURE_2D, callerTexture);
    if (textured || mode == drawCallerTexture) {
        glColor3ub(255, 255, 255);
        return true;
    }
    glColor3ub(colour[0], colour[1], colour[2]);
    return false;
}

// Call this before the first setOwnColourState of a draw, which replaces the binding read here.
GLuint callerTextureOf(int mode) {
    if (mode != drawOwnTexturesOverCallers) return 0;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<GLuint>(bound);
}
