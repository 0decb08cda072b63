// Drives the JPEG decoder with arbitrary bytes. libjpeg's error exit returns to the decoder as
// a refusal, so every input runs to its end here and the target measures our code: the jump
// back, the colour conversion and the row order. Every image it gives must be whole.
#include "gfx/jpeg_reader.h"
#include "tests/fuzz/decoded_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    std::unique_ptr<TextureImage> image = decodeJpeg(data, size, &reason);
    if (!image && reason.empty()) std::abort();  // a refusal always says why
    checkDecodedImage(image.get());
    return 0;
}
