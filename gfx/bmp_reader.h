// The BMP parser behind readBmpImage, working on bytes in memory so that a fuzzer can drive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/texture_loader.h"

// A Windows BMP (DIB) with or without its 14-byte file header: 1, 4 or 8 bits a pixel with a
// palette, uncompressed or run-length coded (RLE8, RLE4), or 16, 24 or 32 bits, uncompressed
// or with bit fields. Gives RGB rows bottom row first, or none for anything it cannot read
// correctly, with reason (when given) saying why; it never reads outside [data, data + size).
std::unique_ptr<TextureImage> decodeBmp(const std::uint8_t* data, std::size_t size,
                                        std::string* reason = nullptr);
