// How a model the user brings is drawn: as a model viewer shows it, every face in its own
// colour (its texture, else its vertex colours, else its material's colour, else a neutral
// grey), lit by the projected images. The shipped models keep their own rules; this holds only
// for a model read by the model file reader.
//
// The scene gathers the light on the model first, in white: the light from the view and each
// projector's image (mode 2, every face white under the caller's texture). It then draws the
// model once more in its own colours and textures at full strength (mode 1), multiplied into
// the light gathered: a face shows its colour times the light that reaches it. The shaders do
// both in one pass (mode 3), the light gathered in white and multiplied by the colours drawn.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

using ByteColour = std::array<std::uint8_t, 3>;
static_assert(sizeof(ByteColour) == 3, "colour arrays are tightly packed bytes");

// A face with no colour of its own, and AutoCAD's colour 7 (white on a dark screen, black on
// a light one), are shown in this light grey.
inline constexpr ByteColour neutralGrey = {204, 204, 204};
// Texture state and colour of a face group of a user's model. Mode 2 draws every face in white
// under the caller's image; mode 1 binds `texture` where there is one and draws the rest
// untextured; mode 3 does the same but binds `callerTexture` for the rest; mode 0 draws
// untextured. A textured face is drawn under white (its texture is its colour), any other in
// `colour`. Returns whether the face group is drawn under white, and so takes no colour array.
bool setOwnColourState(GLuint texture, const ByteColour& colour, int mode, GLuint callerTexture);
// The texture bound on the active unit as a draw in mode 3 begins, which its untextured face
// groups take (setOwnColourState); 0 in any other mode.
GLuint callerTextureOf(int mode);
