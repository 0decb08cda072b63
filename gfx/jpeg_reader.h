// The JPEG decoder behind readJpegImage, working on bytes in memory so that a fuzzer can drive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/texture_loader.h"

// Grey, YCbCr, RGB, CMYK and YCCK files as RGB rows bottom row first, or none for anything
// libjpeg rejects or this program refuses; then reason, when given, says why in a few words.
// libjpeg's error exit comes back here as that none: no input ends the process.
std::unique_ptr<TextureImage> decodeJpeg(const std::uint8_t* data, std::size_t size,
                                         std::string* reason = nullptr);
