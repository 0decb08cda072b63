// Drives the BMP parser with arbitrary bytes; every image it gives must be whole.
#include "gfx/bmp_reader.h"
#include "tests/fuzz/decoded_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkDecodedImage(decodeBmp(data, size).get());
    return 0;
}
