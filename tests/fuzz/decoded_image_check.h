// The check every image fuzz target makes of a decoder's result: besides the sanitizers' own
// checks it stops on an image whose size fields disagree with its pixel buffer, and reads
// every pixel so that a buffer filled from outside the input would be seen.
#pragma once

#include <cstdlib>

#include "gfx/texture_loader.h"

inline void checkDecodedImage(const TextureImage* image) {
    if (!image) return;
    if (image->width <= 0 || image->height <= 0 || image->rowBytes != 3 * image->width ||
        image->pixels.size() != static_cast<std::size_t>(image->rowBytes) * image->height)
        std::abort();
    unsigned sum = 0;
    for (std::uint8_t byte : image->pixels) sum += byte;
    volatile unsigned keep = sum;
    (void)keep;
}
