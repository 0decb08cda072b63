// JPEG encoding into memory with libjpeg's standard compressor and its memory destination.
#include "tools/writers/jpeg_writer.h"

#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>

#include <jpeglib.h>

namespace {

// Checks the input, then takes one libjpeg compressor through its required order: error handler,
// creation, destination, image description, settings, rows, finish. A component count other than
// 1, 3 or 4 is refused before libjpeg is touched.
bool colourSpaceFor(int components, J_COLOR_SPACE& space) {
    switch (components) {
        case 1:
            space = JCS_GRAYSCALE;
            return true;
        case 3:
            space = JCS_RGB;
            return true;
        case 4:
            space = JCS_CMYK;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(int width, int height, int components,
                                     const std::vector<std::uint8_t>& pixelsTopDown, int quality,
                                     bool progressive) {
    J_COLOR_SPACE space;
    // A negative width wraps to a huge value here, but the width test below returns before
    // rowBytes is used.
    std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    if (!colourSpaceFor(components, space) || width <= 0 || height <= 0 ||
        pixelsTopDown.size() < rowBytes * height)
        return {};

    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* memory = nullptr;
    unsigned long memoryBytes = 0;
    // Given a null pointer and size 0, libjpeg allocates the buffer itself and leaves it for the
    // caller to free.
    jpeg_mem_dest(&compressor, &memory, &memoryBytes);

    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = components;
    compressor.in_color_space = space;
    // The defaults depend on in_color_space, so it is set first; quality and progression then
    // adjust them.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    if (progressive) jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (compressor.next_scanline < compressor.image_height) {
        // libjpeg takes non-const rows but only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(&pixelsTopDown[compressor.next_scanline * rowBytes]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);

    // The pointer and size are final only after jpeg_finish_compress; destroying the compressor
    // leaves this buffer allocated.
    std::vector<std::uint8_t> bytes(memory, memory + memoryBytes);
    std::free(memory);
    return bytes;
}
