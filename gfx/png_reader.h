// The PNG decoder behind readPngImage, working on bytes in memory so that a fuzzer can drive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/texture_loader.h"

// Any PNG libpng reads (grey, grey with alpha, palette, RGB, RGBA; 1 to 16 bits; interlaced or
// not) as 8-bit RGB rows bottom row first, alpha laid over black. None for anything libpng
// rejects or an image over the size bound, with reason (when given) saying why; libpng's error
// exit comes back here, so no input ends the process.
std::unique_ptr<TextureImage> decodePng(const std::uint8_t* data, std::size_t size,
                                        std::string* reason = nullptr);
