// Windows BMP files as bytes: the data generators write their images with these, and the
// tests build their BMP fixtures (every bit depth, broken headers, cut-off data) with them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A 24-bit BMP with the 14-byte file header and the 40-byte info header; rows padded to 4
// bytes, bottom row first. rgbBottomUp holds width x height red-green-blue triples, bottom
// row first.
std::vector<std::uint8_t> encodeBmp24(int width, int height,
                                      const std::vector<std::uint8_t>& rgbBottomUp);

// How encodeBmp and encodeBmpIndexed lay out the file.
struct BmpLayout {
    int bitsPerPixel = 24;          // 1, 4 or 8 (palette), 24 or 32 (blue-green-red[-unused])
    bool fileHeader = true;         // false: the file starts with the info header
    bool topDown = false;           // rows stored top row first, the height written negative
    std::uint32_t compression = 0;  // the info header's compression field, written as given
};

// width x height RGB triples (bottom row first) in the given layout. For 1, 4 and 8 bits the
// palette is made of the image's distinct colours in order of appearance; an image with more
// colours than the depth allows gives an empty vector. So does a side of 0 or less, another
// depth, or fewer than width x height pixels given.
std::vector<std::uint8_t> encodeBmp(int width, int height,
                                    const std::vector<std::uint8_t>& rgbBottomUp,
                                    const BmpLayout& layout);

// width x height palette indices (bottom row first) with the palette as given (RGB entries),
// written whatever the indices are, so that a fixture can point past the palette. The info
// header's colours-used field is the palette's size. Empty for a depth other than 1, 4 or 8,
// a side of 0 or less, or fewer than width x height indices.
std::vector<std::uint8_t> encodeBmpIndexed(int width, int height,
                                           const std::vector<std::uint8_t>& indicesBottomUp,
                                           const std::vector<std::array<std::uint8_t, 3>>& palette,
                                           const BmpLayout& layout);
