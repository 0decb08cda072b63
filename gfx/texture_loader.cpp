// Dispatch of image names under data/ by extension, and the mipmapped texture upload shared
// by the JPEG and BMP paths.
#include "gfx/texture_loader.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/platform/platform.h"

bool edgeClampSupported = false;

namespace {

constexpr char dataFolder[] = "data/";
// The path buffer holds "data/", the name and a terminator.
constexpr std::size_t pathBufferBytes = 272;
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
        TightRowUnpack tightRows;
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, image->width, image->height, GL_RGB,
                          GL_UNSIGNED_BYTE, image->pixels.data());
    }
    return 1;  // the image and its pixels are freed on return
}

}  // namespace

void showImageLoadFailure(const char* path) {
    showMessage("Chyba načítania obrázka.", path ? path : "", MessageIcon::error);
}

TightRowUnpack::TightRowUnpack() {
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

TightRowUnpack::~TightRowUnpack() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
}

int loadTexture(const char* name, GLuint* out) {
    if (!name) return 0;
    std::size_t nameLength = std::strlen(name);
    // Names that do not fit the path buffer are refused rather than cut: a cut name would
    // load some other file.
    if (sizeof dataFolder - 1 + nameLength >= pathBufferBytes) return 0;

    char extension[8];
    findExtension(name, nameLength, extension);
    char path[pathBufferBytes];
    std::snprintf(path, sizeof path, "%s%s", dataFolder, name);

    if (std::strcmp(extension, "bmp") == 0) return loadBmpTexture(path, out);
    if (std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "jpeg") == 0)
        return loadJpegTexture(path, out);
    return 0;
}

int loadJpegTexture(const char* path, GLuint* out) {
    return buildMipmappedTexture(readJpegImage(path), path, out);
}

int loadBmpTexture(const char* path, GLuint* out) {
    return buildMipmappedTexture(readBmpImage(path), path, out);
}
