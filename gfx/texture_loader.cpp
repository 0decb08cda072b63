// Dispatch of image names in the data folder, and of the user's image paths, by extension, and the
// mipmapped texture upload shared by the JPEG and BMP paths.
#include "gfx/texture_loader.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/data_folder.h"
#include "platform/platform.h"

bool edgeClampSupported = false;

namespace {

// The longest name accepted: what fitted the 272-byte path buffer after "data/" and the
// terminator.
constexpr std::size_t maxNameChars = 266;
constexpr std::size_t dotSearchChars = 257;
constexpr std::size_t extensionChars = 5;

// The lower-cased text after the first dot among the name's first 257 characters, cut to 5
// characters; empty without such a dot.
void findExtension(const char* name, std::size_t nameLength, char (&extension)[8]) {
    std::fill(std::begin(extension), std::end(extension), '\0');
    const char* dot =
        static_cast<const char*>(std::memchr(name, '.', std::min(nameLength, dotSearchChars)));
    if (!dot) return;
    for (std::size_t i = 0; i < extensionChars && dot[1 + i] != '\0'; ++i) {
        char c = dot[1 + i];
        extension[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

// The power of two gluBuild2DMipmaps picks for a side: halve until 1 or 3 is left; a 3 rounds
// up. So 3 becomes 4, 5 becomes 4, 6 becomes 8 and 100 becomes 128.
int nearestPowerOfTwo(int side) {
    int power = 1;
    for (unsigned rest = static_cast<unsigned>(side); rest > 1; rest >>= 1) {
        if (rest == 3) return power * 4;
        power *= 2;
    }
    return power;
}

// gluBuild2DMipmaps rescales a side that is not a power of two itself, but GLU's own path for
// that loses the last row when only the width needs rescaling (a 3 x 2 image comes out with a
// black top row), while gluScaleImage has no such fault. So the image is brought to the size
// gluBuild2DMipmaps would choose here, and GLU then only builds the levels below it.
void scaleToPowerOfTwo(TextureImage& image) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    int width = nearestPowerOfTwo(image.width);
    int height = nearestPowerOfTwo(image.height);
    while (width > largest && width > 1) width /= 2;
    while (height > largest && height > 1) height /= 2;
    if (width == image.width && height == image.height) return;

    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) * height * 3);
    gluScaleImage(GL_RGB, image.width, image.height, GL_UNSIGNED_BYTE, image.pixels.data(), width,
                  height, GL_UNSIGNED_BYTE, scaled.data());
    image.pixels = std::move(scaled);
    image.width = width;
    image.height = height;
    image.rowBytes = width * 3;
}

int buildMipmappedTexture(std::unique_ptr<TextureImage> image, const char* path, GLuint* out) {
    if (!image) {
        showImageLoadFailure(path);
        return 0;
    }
    glGenTextures(1, out);
    glBindTexture(GL_TEXTURE_2D, *out);
    GLint wrap = edgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    {
        TightRowAlignment tightRows;
        scaleToPowerOfTwo(*image);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, image->width, image->height, GL_RGB,
                          GL_UNSIGNED_BYTE, image->pixels.data());
    }
    return 1;  // the image and its pixels are freed on return
}

int loadByExtension(const char* extension, const char* path, GLuint* out) {
    if (std::strcmp(extension, "bmp") == 0) return loadBmpTexture(path, out);
    if (std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "jpeg") == 0)
        return loadJpegTexture(path, out);
    return 0;
}

}  // namespace

void showImageLoadFailure(const char* path, const std::string& detail) {
    showMessage("Chyba načítania obrázka.", path ? path : "", MessageIcon::error,
                MessageOwner::none, detail);
}

TightRowAlignment::TightRowAlignment() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedUnpack);
    glGetIntegerv(GL_PACK_ALIGNMENT, &savedPack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

TightRowAlignment::~TightRowAlignment() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedUnpack);
    glPixelStorei(GL_PACK_ALIGNMENT, savedPack);
}

int loadTexture(const char* name, GLuint* out) {
    if (!name) return 0;
    std::size_t nameLength = std::strlen(name);
    // Names that are too long are refused rather than cut: a cut name would load some other
    // file.
    if (nameLength > maxNameChars) return 0;
    char extension[8];
    findExtension(name, nameLength, extension);
    return loadByExtension(extension, dataPath(name).c_str(), out);
}

// A user's file may sit in a folder with dots in its name and have dots in its own name, so
// its extension is what follows the last dot of its last path component.
int loadTextureFile(const char* path, GLuint* out) {
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    char extension[8];
    findExtension(dot ? dot : "", dot ? std::strlen(dot) : 0, extension);
    if (std::strcmp(extension, "bmp") != 0 && std::strcmp(extension, "jpg") != 0 &&
        std::strcmp(extension, "jpeg") != 0) {
        // The user asked for this very file, so it is not passed over in silence.
        showImageLoadFailure(path, "not a .bmp, .jpg or .jpeg file");
        return 0;
    }
    return loadByExtension(extension, path, out);
}

int loadJpegTexture(const char* path, GLuint* out) {
    return buildMipmappedTexture(readJpegImage(path), path, out);
}

int loadBmpTexture(const char* path, GLuint* out) {
    return buildMipmappedTexture(readBmpImage(path), path, out);
}
