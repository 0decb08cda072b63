// The screenshot: the window's client area read back from the frame and written, top row
// first, twice under the first free number of the working directory (or of the fallback
// folder when that is not writable): as headerless RGB in screenNN.raw and as a PNG in
// screenNN.png, with the same pixels. Both are written under temporary names and put in place
// together once whole, so a screenshot's name never holds half a file or half a pair.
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
#include <system_error>

#include "core/environment_folder.h"
#include "platform/new_file.h"
#include "platform/platform.h"
#include "platform/process_paths.h"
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

// Room for a folder of any length the system opens (PATH_MAX, 4096 on Linux) and the name.
constexpr std::size_t pathCapacity = 4096 + 16;

struct ScreenshotNames {
    char raw[pathCapacity];
    char png[pathCapacity];
};

// The first number for which neither file exists in `folder` (empty: the working directory,
// else ending in '/'), so that the two files of a screenshot keep one number. False when every
// number is taken: nothing that has a screenshot's name is ever written over.
bool chooseNames(ScreenshotNames& names, const std::string& folder) {
    for (int number = 0; number <= lastNumber; ++number) {
        std::snprintf(names.raw, sizeof names.raw, "%sscreen%02d.raw", folder.c_str(), number);
        std::snprintf(names.png, sizeof names.png, "%sscreen%02d.png", folder.c_str(), number);
        if (!nameTaken(names.raw) && !nameTaken(names.png)) return true;
    }
    return false;
}

// Says on standard error where the screenshot's files went, each by its absolute path: a
// fallback folder would otherwise leave the user searching. Only a pair written whole is told.
void reportPlace(const ScreenshotNames& names) {
    std::error_code ignored;
    for (const char* name : {names.png, names.raw}) {
        if (!nameTaken(name)) continue;
        std::string path = std::filesystem::absolute(name, ignored).string();
        std::fprintf(stderr, "lumevra: screenshot saved as %s\n", path.c_str());
    }
}

// The raw file: the rows as they are, byte for byte.
void writeRaw(NewFile& file, const std::uint8_t* bytes, std::size_t size) {
    if (file.opened()) std::fwrite(bytes, 1, size, file.output());
}

// libpng's simplified writer: 8-bit RGB rows, top row first, as the raw file holds them. The
// cause is the file's own (the system's error text) when a write failed, else libpng's.
std::string writePng(NewFile& file, const std::uint8_t* topDown, int width, int height,
                     std::size_t rowBytes) {
    if (!file.opened()) return {};
    if (rowBytes > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max()))
        return "the picture is too wide for a PNG";
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    bool written = png_image_write_to_stdio(&image, file.output(), 0, topDown,
                                            static_cast<png_int_32>(rowBytes), nullptr) != 0;
    std::string cause = written ? "" : image.message[0] ? image.message : "cannot be written";
    png_image_free(&image);
    return cause;
}

// Writes the pair under temporary names and puts both in place; empty when both are there,
// else the cause, with `failed` naming the file (by its final name) that could not be made.
std::string writePair(const ScreenshotNames& names, const std::uint8_t* topDown, int width,
                      int height, std::size_t rowBytes, std::string& failed) {
    NewFile raw(names.raw);
    failed = names.raw;
    writeRaw(raw, topDown, rowBytes * static_cast<std::size_t>(height));
    if (!raw.finish()) return raw.cause();
    NewFile png(names.png);
    failed = names.png;
    std::string pngCause = writePng(png, topDown, width, height, rowBytes);
    // The file's own failure says more than libpng's message about it.
    if (!png.finish()) return png.cause();
    if (!pngCause.empty()) return pngCause;
    std::string cause;
    return placeTogether({&raw, &png}, failed, cause) ? "" : cause;
}

// The folder as a failure names it: the working directory by its path, without the '/'.
std::string folderName(const std::string& folder) {
    std::error_code ignored;
    if (folder.empty()) return std::filesystem::current_path(ignored).string();
    return folder.substr(0, folder.size() - 1);
}

// The failure as the line on standard error and the HUD give it: "<full path>: <cause>".
std::string failure(const std::string& subject, const std::string& cause) {
    std::error_code ignored;
    std::string path = std::filesystem::absolute(subject, ignored).string();
    reportFailure(path.c_str(), cause);
    return path + ": " + cause;
}

}  // namespace

std::string screenshotFolder() {
    if (directoryWritable(".")) return {};
    // The user's pictures folder when the environment names it (xdg-user-dirs exports it
    // that way), else ~/Pictures, else the home folder itself.
    std::string pictures = environmentFolder("XDG_PICTURES_DIR");
    std::string home = environmentFolder("HOME");
    if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
    for (const std::string& folder : {pictures, home}) {
        if (!folder.empty() && directoryWritable(folder) && folder.size() < pathCapacity - 32)
            return folder.back() == '/' ? folder : folder + "/";
    }
    return {};
}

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
    // Asked to end meanwhile: no file is begun that would only be abandoned.
    if (terminationSignal() != 0) return {};

    std::string folder = screenshotFolder();
    ScreenshotNames names;
    if (!chooseNames(names, folder))
        return failure(folderName(folder), "screen00 to screen98 are all taken");
    std::string failed;
    std::string cause = writePair(names, topDown.get(), width, height, rowBytes, failed);
    if (!cause.empty()) return failure(failed, cause);
    reportPlace(names);
    return {};
}
