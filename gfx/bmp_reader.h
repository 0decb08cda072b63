// The BMP parser behind readBmpImage, working on bytes in memory so that a fuzzer can drive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/texture_loader.h"

// A Windows BMP (DIB) with or without its 14-byte file header: 1, 4 or 8 bits a pixel with a
// palette, or 24 or 32 bits, uncompressed. Gives RGB rows bottom row first, or none for
// anything it cannot read correctly; it never reads outside [data, data + size).
std::unique_ptr<TextureImage> decodeBmp(const std::uint8_t* data, std::size_t size);
