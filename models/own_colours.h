// How a model the user brings is drawn: as a model viewer shows it, every face in its own
// colour (its texture, else its vertex colours, else its material's colour, else a neutral
// grey), lit, and with the projected image on every face. The shipped models keep their own
// rules; this holds only for a model read by the model file reader.
//
// The scene draws a model twice: under the projected image (mode 2), then once more added on
// top with its own textures (mode 1). A face without a texture takes its colour under the image
// and adds it again at part strength, so that the image and the colour share the light instead
// of adding up to white: the face shows colour * (image + strength), lit.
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
// How much of an untextured face's colour the additive pass adds to the image under it.
inline constexpr float ownColourStrength = 0.5f;

// The colour at the strength the drawing mode asks for: full under the image and in mode 0,
// at ownColourStrength in mode 1.
ByteColour colourForMode(const ByteColour& colour, int mode);
// The colours a corner array holds in mode 1, each at ownColourStrength.
std::vector<ByteColour> dimmedColours(const std::vector<ByteColour>& colours);

// Texture state and colour of a face group of a user's model. Mode 2 textures every face with
// the caller's image; mode 1 binds `texture` where there is one and draws the rest untextured;
// mode 0 draws untextured. A textured face is drawn under white (its texture is its colour),
// any other in `colour` for the mode. Returns whether the face group is drawn under white.
bool setOwnColourState(GLuint texture, const ByteColour& colour, int mode);
