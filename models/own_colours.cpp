// The drawing state of a user's model's faces: texture and colour by drawing mode.
#include "models/own_colours.h"

#include <cmath>

#include "models/drawing_mode.h"

ByteColour colourForMode(const ByteColour& colour, int mode) {
    if (mode != drawOwnTextures) return colour;
    ByteColour dim{};
    // Rounds to nearest: at strength 0.5, 204 gives 102 and 255 gives 128, so the result fits a
    // byte.
    for (std::size_t i = 0; i < dim.size(); ++i)
        dim[i] = static_cast<std::uint8_t>(std::lround(colour[i] * ownColourStrength));
    return dim;
}

std::vector<ByteColour> dimmedColours(const std::vector<ByteColour>& colours) {
    std::vector<ByteColour> dim;
    dim.reserve(colours.size());
    for (const ByteColour& colour : colours) dim.push_back(colourForMode(colour, drawOwnTextures));
    return dim;
}

bool setOwnColourState(GLuint texture, const ByteColour& colour, int mode) {
    // Also true under the caller's image when the group has a texture of its own: that texture
    // isn't bound then, but the group is still drawn white.
    bool textured = texture != 0 && mode != drawUntextured;
    if (mode == drawCallerTexture || textured)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    // With the caller's image nothing is bound here, so the texture the caller bound stays in use.
    if (textured && mode == drawOwnTextures) glBindTexture(GL_TEXTURE_2D, texture);
    if (textured) {
        glColor3ub(255, 255, 255);
        return true;
    }
    // Reached under the caller's image too when texture is 0: texturing is on and the colour is at
    // full strength.
    ByteColour shown = colourForMode(colour, mode);
    glColor3ub(shown[0], shown[1], shown[2]);
    return false;
}
