// JPEG decoding with libjpeg's IJG interface: a memory source over the file's bytes, the
// scan-line reader, an error manager whose error exit jumps back to the decoder with the
// library's message instead of ending the process, and a progress monitor. Rows come out top
// row first and are stored bottom row first, OpenGL's order for texture rows.
//
// A progressive file may hold any number of scans, and each scan, however few bytes it takes
// (an end-of-band run can stand for a whole image of zeros), costs a pass over the whole image:
// a few hundred kilobytes of empty scans keep the decoder busy for many seconds. As
// libjpeg-turbo's documentation advises for files from outside, the progress monitor, which
// libjpeg calls as it reads each scan and each output row, refuses a file once its scans pass
// a limit; and it reports load progress on every call, so the program keeps answering while a
// large image decodes.
#include "gfx/jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <vector>

#include <jpeglib.h>

#include "core/load_progress.h"
#include "platform/platform.h"

namespace {

// No encoder's progression needs more than a few dozen scans (libjpeg's own for colour has
// ten); libjpeg-turbo's TurboJPEG interface refuses files past 500 when asked to limit them,
// and so does this decoder, always.
constexpr int maxScans = 500;

enum class Conversion { none, copyRgb, cmykToRgb };

// libjpeg's standard manager with two changes: the error exit formats the message and jumps
// back to the decoding call, and warnings (data damaged but still decodable) are not printed,
// since the image they come with is used as it is.
struct JumpingErrors {
    jpeg_error_mgr manager;
    std::jmp_buf exit;
    char message[JMSG_LENGTH_MAX] = "";
};

void jumpBack(j_common_ptr decoder) {
    auto* errors = reinterpret_cast<JumpingErrors*>(decoder->err);
    errors->manager.format_message(decoder, errors->message);
    std::longjmp(errors->exit, 1);
}

void keepQuiet(j_common_ptr) {}

// libjpeg's progress record with the errors to jump back through.
struct ScanWatch {
    jpeg_progress_mgr manager;
    JumpingErrors* errors;
};

void watchScans(j_common_ptr common) {
    auto* watch = reinterpret_cast<ScanWatch*>(common->progress);
    auto* decoder = reinterpret_cast<j_decompress_ptr>(common);
    if (decoder->input_scan_number > maxScans) {
        std::snprintf(watch->errors->message, sizeof watch->errors->message,
                      "more than %d progressive JPEG scans", maxScans);
        std::longjmp(watch->errors->exit, 1);
    }
    reportLoadProgress();
}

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

// Everything that can call the error exit runs in this one function, straight after the
// jump target, and the buffers it fills belong to the caller: a jump back skips no
// destructor. Returns the refusal, or none when the image was decoded.
const char* decodeInto(jpeg_decompress_struct& decoder, JumpingErrors& errors,
                       const std::uint8_t* data, std::size_t size, TextureImage& image,
                       std::vector<std::uint8_t>& decoded) {
    if (setjmp(errors.exit)) return errors.message;
    jpeg_mem_src(&decoder, data, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder, TRUE);
    Conversion conversion = chooseOutput(decoder);
    if (conversion == Conversion::none) return "unsupported JPEG colour space";
    // A damaged header can claim up to 65500 x 65500 pixels; refuse what no texture needs
    // before anything is allocated.
    std::int64_t width = decoder.image_width;
    std::int64_t height = decoder.image_height;
    if (width > maxImageSide || height > maxImageSide || width * height > maxImagePixels)
        return "image too large";
    jpeg_start_decompress(&decoder);
    int components = conversion == Conversion::cmykToRgb ? 4 : 3;
    if (decoder.output_components != components) return "unsupported JPEG colour space";

    image.width = static_cast<int>(decoder.output_width);
    image.height = static_cast<int>(decoder.output_height);
    image.rowBytes = image.width * 3;
    image.pixels.resize(static_cast<std::size_t>(image.rowBytes) * image.height);
    decoded.resize(static_cast<std::size_t>(image.width) * components);
    JSAMPROW row = decoded.data();
    while (decoder.output_scanline < decoder.output_height) {
        JDIMENSION line = decoder.output_scanline;
        // The memory source never suspends, so no rows only means a broken decoder state;
        // stopping keeps the loop from spinning.
        if (jpeg_read_scanlines(&decoder, &row, 1) != 1) return "JPEG decoder stalled";
        std::uint8_t* target = &image.pixels[(image.height - 1 - line) * image.rowBytes];
        if (conversion == Conversion::cmykToRgb)
            convertCmykRow(decoded.data(), target, decoder.output_width, decoder.saw_Adobe_marker);
        else
            std::copy(decoded.begin(), decoded.end(), target);
    }
    jpeg_finish_decompress(&decoder);
    return nullptr;
}

}  // namespace

std::unique_ptr<TextureImage> decodeJpeg(const std::uint8_t* data, std::size_t size,
                                         std::string* reason) {
    jpeg_decompress_struct decoder;
    JumpingErrors errors;
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.output_message = keepQuiet;
    jpeg_create_decompress(&decoder);
    ScanWatch watch{{}, &errors};
    watch.manager.progress_monitor = watchScans;
    decoder.progress = &watch.manager;
    auto image = std::make_unique<TextureImage>();
    std::vector<std::uint8_t> decoded;
    const char* refusal = decodeInto(decoder, errors, data, size, *image, decoded);
    // Destroying also abandons a decompression that was refused half-way.
    jpeg_destroy_decompress(&decoder);
    if (!refusal) return image;
    if (reason) *reason = refusal;
    return nullptr;
}

void showJpegNotOpened(const char* path, const std::string& reason) {
    showMessage("Unable to load JPG File!", "Error", MessageIcon::none, MessageOwner::mainWindow,
                imageFailureDetail(path, reason));
}

std::unique_ptr<TextureImage> readJpegImage(const char* path, std::string* reason) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    FileRead read = readImageFile(path, bytes, why);
    std::unique_ptr<TextureImage> image;
    if (read == FileRead::notOpened) showJpegNotOpened(path, why);
    // A directory, a FIFO or a device opens but is refused: an unreadable image, not a missing
    // one, so only the caller's load-failure box follows.
    else if (read == FileRead::done)
        image = decodeJpeg(bytes.data(), bytes.size(), &why);
    if (!image && reason) *reason = why;
    return image;
}
