// JPEG files as bytes, encoded by libjpeg: the data generators write their photographs with
// it, and the tests build their JPEG fixtures with it.
#pragma once

#include <cstdint>
#include <vector>

// A baseline JPEG of width x height pixels given top row first, `components` bytes a pixel:
// 3 (red, green, blue; stored as YCbCr), 1 (grey) or 4 (CMYK, stored as given; libjpeg marks
// such files with an Adobe marker, whose convention is inverted ink: 255 means no ink).
// quality is libjpeg's 0 to 100 scale. Any other component count gives an empty vector.
// `progressive` stores it in libjpeg's own progression of scans instead (ten for colour).
std::vector<std::uint8_t> encodeJpeg(int width, int height, int components,
                                     const std::vector<std::uint8_t>& pixelsTopDown, int quality,
                                     bool progressive = false);
