// The glyph sheet of the bitmap font, rendered from TrueType faces with FreeType.
#pragma once

#include <optional>
#include <string>

#include "tools/generators/image.h"

// 256 x 256 pixels, 16 x 16 cells of 16 pixels; glyph g in column g mod 16 and row g div 16
// from the top. Set 0 (rows 0 to 7) is drawn from the first face, set 1 (rows 8 to 15) from
// the second; in either set the character c (32 to 127) takes cell c - 32. White on black.
// Nothing when a face cannot be loaded.
std::optional<Image> makeFontSheet(const std::string& set0FacePath,
                                   const std::string& set1FacePath);
