// Drives the TGA decoder with arbitrary bytes: the header checks in front of stb_image, the
// size bound and the conversion after it. Every image it gives must be whole.
#include "gfx/tga_reader.h"
#include "tests/fuzz/decoded_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    std::unique_ptr<TextureImage> image = decodeTga(data, size, &reason);
    if (!image && reason.empty()) std::abort();  // a refusal always says why
    checkDecodedImage(image.get());
    return 0;
}
