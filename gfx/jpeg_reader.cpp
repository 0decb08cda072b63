// JPEG decoding with libjpeg's IJG interface: the standard error manager (a file the decoder
// rejects ends the process with status 1), the stdio source and the scan-line reader. Rows
// come out top row first and are stored bottom row first, OpenGL's order for texture rows.
#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <vector>

#include <jpeglib.h>

#include "gfx/texture_loader.h"
#include "platform/platform.h"

namespace {

enum class Conversion { none, copyRgb, cmykToRgb };

// Grey, YCbCr and RGB files are asked for RGB, which libjpeg makes itself. libjpeg cannot
// turn CMYK or YCCK into RGB, so those are asked for CMYK and converted here. Any other
// colour space (two components, unknown transforms) is refused as not an image.
Conversion chooseOutput(jpeg_decompress_struct& decoder) {
    switch (decoder.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            decoder.out_color_space = JCS_RGB;
            return Conversion::copyRgb;
        case JCS_CMYK:
        case JCS_YCCK:
            decoder.out_color_space = JCS_CMYK;
            return Conversion::cmykToRgb;
        default:
            return Conversion::none;
    }
}

std::uint8_t scaled(unsigned a, unsigned b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// Files with an Adobe marker (Photoshop's and libjpeg's own CMYK files) store inverted ink,
// 255 meaning none; others store plain ink, 0 meaning none. Red = (1 - cyan)(1 - black), and
// so on, without any colour profile.
void convertCmykRow(const std::uint8_t* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned keep[4];
        for (int i = 0; i < 4; ++i) keep[i] = inverted ? cmyk[i] : 255u - cmyk[i];
        for (int i = 0; i < 3; ++i) rgb[i] = scaled(keep[i], keep[3]);
    }
}

std::unique_ptr<TextureImage> decodeStarted(jpeg_decompress_struct& decoder,
                                            Conversion conversion) {
    int components = conversion == Conversion::cmykToRgb ? 4 : 3;
    if (decoder.output_components != components) return nullptr;

    auto image = std::make_unique<TextureImage>();
    image->width = static_cast<int>(decoder.output_width);
    image->height = static_cast<int>(decoder.output_height);
    image->rowBytes = image->width * 3;
    image->pixels.resize(static_cast<std::size_t>(image->rowBytes) * image->height);
    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(image->width) * components);
    JSAMPROW row = decoded.data();
    while (decoder.output_scanline < decoder.output_height) {
        JDIMENSION line = decoder.output_scanline;
        // The stdio source never suspends, so no rows only means a broken decoder state;
        // stopping keeps the loop from spinning.
        if (jpeg_read_scanlines(&decoder, &row, 1) != 1) return nullptr;
        std::uint8_t* target = &image->pixels[(image->height - 1 - line) * image->rowBytes];
        if (conversion == Conversion::cmykToRgb)
            convertCmykRow(decoded.data(), target, decoder.output_width, decoder.saw_Adobe_marker);
        else
            std::copy(decoded.begin(), decoded.end(), target);
    }
    jpeg_finish_decompress(&decoder);
    return image;
}

std::unique_ptr<TextureImage> decode(jpeg_decompress_struct& decoder) {
    jpeg_read_header(&decoder, TRUE);
    Conversion conversion = chooseOutput(decoder);
    if (conversion == Conversion::none) return nullptr;
    // A damaged header can claim up to 65500 x 65500 pixels; refuse what no texture needs
    // before anything is allocated.
    std::int64_t width = decoder.image_width;
    std::int64_t height = decoder.image_height;
    if (width > maxImageSide || height > maxImageSide || width * height > maxImagePixels)
        return nullptr;
    jpeg_start_decompress(&decoder);
    return decodeStarted(decoder, conversion);
}

}  // namespace

std::unique_ptr<TextureImage> readJpegImage(const char* path) {
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        showMessage("Unable to load JPG File!", "Error", MessageIcon::none,
                    MessageOwner::mainWindow);
        return nullptr;
    }
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, file);
    std::unique_ptr<TextureImage> image = decode(decoder);
    // Destroying also abandons a decompression that was refused half-way.
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return image;
}
