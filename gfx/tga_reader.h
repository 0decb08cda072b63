// The TGA decoder behind readTgaImage, working on bytes in memory so that a fuzzer can drive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/texture_loader.h"

// A Truevision TGA image, uncompressed or run-length coded: true colour of 15, 16, 24 or 32
// bits, grey of 8 bits (with alpha, 16), or colour-mapped. Gives RGB rows bottom row first, with
// alpha laid over black as for PNG when the header gives the pixels alpha bits; none for
// anything that is no TGA, too large or cut short, with reason (when given) saying why.
std::unique_ptr<TextureImage> decodeTga(const std::uint8_t* data, std::size_t size,
                                        std::string* reason = nullptr);
