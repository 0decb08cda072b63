// The screenshot: the configured picture size read back from the frame, written top row first
// as headerless RGB into the first free screenNN.raw of the working directory.
#include "gfx/screenshot.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/settings.h"

namespace {

constexpr std::size_t bytesPerPixel = 3;  // red, green, blue
constexpr int lastNumber = 98;            // screen00.raw to screen98.raw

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

bool fileOpens(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The first name whose file cannot be opened; screen98.raw when all of them can.
void chooseName(char (&name)[16]) {
    for (int number = 0; number <= lastNumber; ++number) {
        std::snprintf(name, sizeof name, "screen%02d.raw", number);
        if (!fileOpens(name)) return;
    }
}

// A write that fails part-way removes the file, so no truncated screenshot is left behind.
void writeFile(const char* name, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr) return;
    bool written = std::fwrite(bytes, 1, size, file) == size;
    if (std::fclose(file) != 0) written = false;
    if (!written) std::remove(name);
}

}  // namespace

void saveScreenshot() {
    // There is no range check on the settings: a size that is not positive has no picture.
    if (settings.width <= 0 || settings.height <= 0) return;
    // In size_t: 3 x width x height overflows int long before the limits of int are reached.
    std::size_t rowBytes = bytesPerPixel * static_cast<std::size_t>(settings.width);
    std::size_t rows = static_cast<std::size_t>(settings.height);
    if (rowBytes > SIZE_MAX / rows) return;
    std::size_t size = rowBytes * rows;

    Buffer bottomUp = obtainBuffer(size);
    Buffer topDown = obtainBuffer(size);
    if (!bottomUp || !topDown) return;

    readFrame(bottomUp.get(), settings.width, settings.height);
    reverseRows(bottomUp.get(), topDown.get(), rowBytes, rows);
    bottomUp.reset();

    char name[16];
    chooseName(name);
    writeFile(name, topDown.get(), size);
}
