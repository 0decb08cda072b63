// Drives the BMP parser with arbitrary bytes. Besides the sanitizers' checks it stops on an
// image whose size fields disagree with its pixel buffer, and reads every pixel so that a
// buffer filled from outside the input would be seen.
#include <cstdlib>

#include "gfx/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<TextureImage> image = decodeBmp(data, size);
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 || image->rowBytes != 3 * image->width ||
        image->pixels.size() != static_cast<std::size_t>(image->rowBytes) * image->height)
        std::abort();
    unsigned sum = 0;
    for (std::uint8_t byte : image->pixels) sum += byte;
    volatile unsigned keep = sum;
    (void)keep;
    return 0;
}
