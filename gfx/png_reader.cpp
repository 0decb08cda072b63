// PNG decoding with libpng: a read function over the file's bytes, transforms that bring
// every colour type and depth to 8-bit RGB or RGBA, and an error handler that jumps back to
// the decoder with libpng's message. No gamma correction is made, as for JPEG and BMP: the
// stored values are the colours. Rows come out top row first and are stored bottom row first.
#include "gfx/png_reader.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace {

struct PngInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    char message[200] = "";
};

void readBytes(png_structp png, png_bytep target, png_size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (count > input->size - input->at) png_error(png, "truncated PNG file");
    std::memcpy(target, input->data + input->at, count);
    input->at += count;
}

void jumpBack(png_structp png, png_const_charp message) {
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(input->message, sizeof input->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, say) leave a usable image; they are not printed.
void keepQuiet(png_structp, png_const_charp) {}

// Everything up to 8-bit RGB, with an alpha channel when the file has any transparency. Gives
// the number of passes the rows are read in: 7 for an interlaced file, else 1.
int askForRgb(png_structp png, png_infop info) {
    png_byte colourType = png_get_color_type(png, info);
    png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// The rows one by one, pass after pass, as png_read_image reads them, with load progress
// reported as they come.
void readRows(png_structp png, int passes, std::vector<png_bytep>& rows, std::int64_t width) {
    RowProgress progress(width);
    for (int pass = 0; pass < passes; ++pass)
        for (png_bytep row : rows) {
            png_read_row(png, row, nullptr);
            progress.row();
        }
}

// Every libpng call that can fail runs in this one function, straight after the jump target,
// and the buffers it fills belong to the caller: a jump back skips no destructor. Gives the
// refusal, or none when `decoded` holds the rows, top row first, of `channels` bytes a pixel.
const char* decodeInto(png_structp png, png_infop info, PngInput& input,
                       std::vector<std::uint8_t>& decoded, std::vector<png_bytep>& rows,
                       TextureImage& image, int& channels) {
    if (setjmp(png_jmpbuf(png))) return input.message;
    png_set_read_fn(png, &input, readBytes);
    png_set_user_limits(png, maxImageSide, maxImageSide);
    png_read_info(png, info);
    std::int64_t width = png_get_image_width(png, info);
    std::int64_t height = png_get_image_height(png, info);
    if (width * height > maxImagePixels) return "image too large";
    int passes = askForRgb(png, info);
    channels = png_get_channels(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    if ((channels != 3 && channels != 4) || rowBytes != static_cast<std::size_t>(width) * channels)
        return "unsupported PNG form";

    decoded.resize(rowBytes * height);
    rows.resize(height);
    for (std::int64_t y = 0; y < height; ++y) rows[y] = &decoded[y * rowBytes];
    readRows(png, passes, rows, width);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return nullptr;
}

// Alpha laid over black: each colour times its opacity, rounded.
void storeBottomUp(const std::vector<std::uint8_t>& decoded, int channels, TextureImage& image) {
    image.rowBytes = image.width * 3;
    image.pixels.resize(static_cast<std::size_t>(image.rowBytes) * image.height);
    const std::uint8_t* from = decoded.data();
    for (int y = image.height - 1; y >= 0; --y) {
        std::uint8_t* to = &image.pixels[static_cast<std::size_t>(y) * image.rowBytes];
        for (int x = 0; x < image.width; ++x, from += channels, to += 3)
            for (int i = 0; i < 3; ++i)
                to[i] = channels == 4 ? static_cast<std::uint8_t>((from[i] * from[3] + 127) / 255)
                                      : from[i];
    }
}

// libpng refuses a side beyond the limit set with png_set_user_limits only as "Invalid IHDR
// data", so the header's size is looked at first, to say what is wrong. IHDR, which must come
// first, holds the width and height, big-endian, at bytes 16 and 20 of the file.
bool headerTooLarge(const std::uint8_t* data, std::size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    auto at = [&](std::size_t offset) {
        return std::int64_t{data[offset]} << 24 | data[offset + 1] << 16 | data[offset + 2] << 8 |
               data[offset + 3];
    };
    std::int64_t width = at(16);
    std::int64_t height = at(20);
    return width > maxImageSide || height > maxImageSide || width * height > maxImagePixels;
}

}  // namespace

std::unique_ptr<TextureImage> decodePng(const std::uint8_t* data, std::size_t size,
                                        std::string* reason) {
    PngInput input{data, size};
    const char* refusal = "not a PNG file";
    auto image = std::make_unique<TextureImage>();
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0 && headerTooLarge(data, size)) {
        refusal = "image too large";
    } else if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) {
        png_structp png =
            png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, jumpBack, keepQuiet);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        std::vector<std::uint8_t> decoded;
        std::vector<png_bytep> rows;
        int channels = 0;
        refusal =
            info ? decodeInto(png, info, input, decoded, rows, *image, channels) : "out of memory";
        png_destroy_read_struct(&png, &info, nullptr);
        if (!refusal) storeBottomUp(decoded, channels, *image);
    }
    if (!refusal) return image;
    if (reason) *reason = refusal;
    return nullptr;
}

std::unique_ptr<TextureImage> readPngImage(const char* path, std::string* reason) {
    return decodeImageFile(path, decodePng, reason);
}
