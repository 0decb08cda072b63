/*
 * Checks the pixel buffer against the dimensions, then has libpng encode it in memory; a mismatch
 * or a libpng failure comes back as an empty vector.
 */
#include "tools/writers/png_writer.h"

#include <png.h>

#include <cstring>

std::vector<std::uint8_t> encodePngRgba(int width, int height,
                                        const std::vector<std::uint8_t>& rgbaTopDown) {
    // Widening before multiplying keeps the product out of int; 2 x 3 pixels need exactly 24
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgbaTopDown.size() != static_cast<std::size_t>(width) * height * 4)
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The first call only measures, the second writes into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgbaTopDown.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> bytes(size);
    // A row stride of 0 tells libpng the rows are tightly packed.
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgbaTopDown.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}
