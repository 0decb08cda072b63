// Drives the PNG decoder with arbitrary bytes. libpng's error exit returns to the decoder as a
// refusal; every image it gives must be whole.
#include "gfx/png_reader.h"
#include "tests/fuzz/decoded_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    std::unique_ptr<TextureImage> image = decodePng(data, size, &reason);
    if (!image && reason.empty()) std::abort();  // a refusal always says why
    checkDecodedImage(image.get());
    return 0;
}
