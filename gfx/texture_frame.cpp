// The black frame of a texture's mipmap levels, written as four strips of zeros per level.
#include "gfx/texture_frame.h"

#include <algorithm>
#include <vector>

namespace {

// Black texels for the longest strip; 4 bytes a texel covers any unpack alignment of RGB rows.
void blackenLevelFrame(int level, int width, int height, const std::vector<GLubyte>& black) {
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, 1, GL_RGB, GL_UNSIGNED_BYTE, black.data());
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, height - 1, width, 1, GL_RGB, GL_UNSIGNED_BYTE,
                    black.data());
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, 1, height, GL_RGB, GL_UNSIGNED_BYTE, black.data());
    glTexSubImage2D(GL_TEXTURE_2D, level, width - 1, 0, 1, height, GL_RGB, GL_UNSIGNED_BYTE,
                    black.data());
}

}  // namespace

// Blackening the levels the loader built, rather than building a chain of its own, keeps the
// interior of every level exactly as the loader made it, so the picture inside the frame is
// unchanged; only the one texel on each side that clamping repeats outside becomes black.
// A black border colour with GL_CLAMP_TO_BORDER would not do: at the coarse levels a texel
// spans a large part of the image, and the filter still blends the coloured edge texels into
// points up to half such a texel outside the frame.
void blackenTextureFrame(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<GLubyte> black(4 * static_cast<std::size_t>(std::max({width, height, 1})));
    for (int level = 0; width > 0 && height > 0; ++level) {
        blackenLevelFrame(level, width, height, black);
        if (width == 1 && height == 1) break;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}
