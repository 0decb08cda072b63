// Image files to GL textures: the dispatch by extension in the data folder, the JPEG and BMP
// readers and the mipmapped upload. Everything runs once, at scene start-up, with the context
// current.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Whether the GL offers edge clamping; scene start-up sets it before the first texture.
extern bool edgeClampSupported;

// A decoded image: 3-byte red-green-blue pixels, rows tightly packed, bottom row first.
struct TextureImage {
    int rowBytes = 0;  // width x 3
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The largest image either reader accepts, in pixels a side and in pixels in all: 64 Mpixel
// are 192 MB of RGB, far beyond any texture this program uses, and the bound keeps a damaged
// header from asking for more memory than the machine has.
constexpr std::int64_t maxImageSide = 32768;
constexpr std::int64_t maxImagePixels = std::int64_t{1} << 26;

// Looks for `name` in the data folder and loads it by its extension (bmp, jpg, jpeg; any
// case). 1 when a texture was made and its name stored through out; 0 otherwise, out untouched.
int loadTexture(const char* name, GLuint* out);
// The same for a file anywhere, named by its path (the user's own slide), by the extension of
// its file name; any other extension shows the load-failure box.
int loadTextureFile(const char* path, GLuint* out);
int loadJpegTexture(const char* path, GLuint* out);
int loadBmpTexture(const char* path, GLuint* out);

// Decoders; none when the file cannot be read. readJpegImage reports a missing file itself;
// readBmpImage shows nothing. A JPEG the decoder rejects ends the process with status 1.
std::unique_ptr<TextureImage> readJpegImage(const char* path);
std::unique_ptr<TextureImage> readBmpImage(const char* path);

// The box every image loader shows when a reader gives no image, titled with the path; the
// detail, when given, goes only to the standard-error line.
void showImageLoadFailure(const char* path, const std::string& detail = {});

// Sets the unpack and pack alignments to 1 for the life of the object and restores the previous
// ones: the readers' rows are tightly packed, so rows whose length is not a multiple of 4 would
// otherwise be read (and GLU's rescaled copies written) at the wrong stride.
class TightRowAlignment {
  public:
    TightRowAlignment();
    ~TightRowAlignment();
    TightRowAlignment(const TightRowAlignment&) = delete;
    TightRowAlignment& operator=(const TightRowAlignment&) = delete;

  private:
    GLint savedUnpack = 4;
    GLint savedPack = 4;
};
