// PNG files as bytes, encoded by libpng's simplified writer: the generators write the
// program's icon with it.
#pragma once

#include <cstdint>
#include <vector>

// An 8-bit RGBA PNG of width x height pixels given top row first, 4 bytes a pixel (alpha not
// premultiplied); empty when libpng refuses the image.
std::vector<std::uint8_t> encodePngRgba(int width, int height,
                                        const std::vector<std::uint8_t>& rgbaTopDown);
