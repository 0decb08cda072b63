// The screenshot: the window's client area read back from the frame and written, top row
// first, twice under the first free number of the working directory: as headerless RGB in
// screenNN.raw and as a PNG in screenNN.png, with the same pixels.
#include "gfx/screenshot.h"

#include <GL/gl.h>
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "platform/platform.h"
#include "platform/process_signals.h"

namespace {

constexpr std::size_t bytesPerPixel = 3;  // red, green, blue
constexpr int lastNumber = 98;            // screen00 to screen98

using Buffer = std::unique_ptr<std::uint8_t[]>;

// Zero-filled, so that pixels outside the drawing area never carry stale memory into a file.
Buffer obtainBuffer(std::size_t size) {
    return Buffer(new (std::nothrow) std::uint8_t[size]());
}

// Tightly packed rows (each exactly 3 x width bytes), bottom row first; the caller's pack
// alignment is restored afterwards.
void readFrame(std::uint8_t* pixels, int width, int height) {
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

void reverseRows(const std::uint8_t* bottomUp, std::uint8_t* topDown, std::size_t rowBytes,
                 std::size_t rows) {
    for (std::size_t row = 0; row < rows; ++row) {
        std::memcpy(topDown + (rows - 1 - row) * rowBytes, bottomUp + row * rowBytes, rowBytes);
    }
}

// Whether anything (a file, a folder, a link, even one that points nowhere or that cannot be
// read) has the name. Only a name that does not exist at all is free.
bool nameTaken(const char* name) {
    struct stat status;
    return lstat(name, &status) == 0;
}

struct ScreenshotNames {
    char raw[16];
    char png[16];
};

// The first number for which neither file exists, so that the two files of a screenshot keep
// one number; number 98 when every number is taken, whose files are then overwritten.
void chooseNames(ScreenshotNames& names) {
    for (int number = 0; number <= lastNumber; ++number) {
        std::snprintf(names.raw, sizeof names.raw, "screen%02d.raw", number);
        std::snprintf(names.png, sizeof names.png, "screen%02d.png", number);
        if (!nameTaken(names.raw) && !nameTaken(names.png)) return;
    }
}

// Each writer gives the cause when its file could not be written whole, empty when it was.
std::string writeRaw(const char* name, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) return std::strerror(errno);
    std::string cause;
    if (std::fwrite(bytes, 1, size, file) != size) cause = std::strerror(errno);
    // A full disk may only show when the buffered rest is written out, at the close.
    if (std::fclose(file) != 0 && cause.empty()) cause = std::strerror(errno);
    return cause;
}

// libpng's simplified writer: 8-bit RGB rows, top row first, as the raw file holds them. Its
// message names the cause (the system's error text) when the file cannot be written.
std::string writePng(const char* name, const std::uint8_t* topDown, int width, int height,
                     std::size_t rowBytes) {
    if (rowBytes > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max()))
        return "the picture is too wide for a PNG";
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    bool written = png_image_write_to_file(&image, name, 0, topDown,
                                           static_cast<png_int_32>(rowBytes), nullptr) != 0;
    std::string cause = written ? "" : image.message[0] ? image.message : "cannot be written";
    png_image_free(&image);
    return cause;
}

}  // namespace

std::string saveScreenshot() {
    // The picture is the client area as it is now; a client with no pixels has no picture.
    int width = 0;
    int height = 0;
    platform().clientSize(width, height);
    if (width <= 0 || height <= 0) return {};
    // In size_t: 3 x width x height overflows int long before the limits of int are reached.
    std::size_t rowBytes = bytesPerPixel * static_cast<std::size_t>(width);
    std::size_t rows = static_cast<std::size_t>(height);
    if (rowBytes > SIZE_MAX / rows) return {};
    std::size_t size = rowBytes * rows;

    Buffer bottomUp = obtainBuffer(size);
    Buffer topDown = obtainBuffer(size);
    if (!bottomUp || !topDown) {
        reportFailure("screenshot", "no memory for the picture");
        return "screenshot: no memory for the picture";
    }

    readFrame(bottomUp.get(), width, height);
    reverseRows(bottomUp.get(), topDown.get(), rowBytes, rows);
    bottomUp.reset();

    // A termination signal now waits for both files, so that neither is left cut off.
    FinishWriteBeforeEnd writing;
    ScreenshotNames names;
    chooseNames(names);
    const char* failed = names.raw;
    std::string cause = writeRaw(names.raw, topDown.get(), size);
    if (cause.empty()) {
        failed = names.png;
        cause = writePng(names.png, topDown.get(), width, height, rowBytes);
    }
    if (cause.empty()) return {};
    // The pair is whole or gone: a raw file without its PNG is removed as well.
    std::remove(names.raw);
    std::remove(names.png);
    std::error_code ignored;
    std::string path = std::filesystem::absolute(failed, ignored).string();
    reportFailure(path.c_str(), cause);
    return path + ": " + cause;
}
