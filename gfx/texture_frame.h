// A black frame round every mipmap level of a texture, so that clamping a texture coordinate
// outside 0 to 1 always reads black, however coarse the level the filter picks.
#pragma once

#include <GL/gl.h>

// Sets the outermost ring of texels of every level of `texture` to black. The rest of each
// level is left as it was built.
void blackenTextureFrame(GLuint texture);
