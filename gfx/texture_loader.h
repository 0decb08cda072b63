// Image files to GL textures: the dispatch of names under the data folder, the JPEG, BMP, PNG
// and (for a user's model) TGA readers and the mipmapped upload. Everything runs with the
// context current.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/file_kind.h"
#include "core/load_progress.h"
#include "platform/bounded_file.h"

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

// Looks for `name` in the data folder. Only a name whose extension is bmp, jpg, jpeg or png (any
// case) is taken for an image; the file's signature then chooses the decoder, and the extension
// only when the signature is none of the three, so a PNG named stained.bmp loads as a PNG.
// 1 when a texture was made and its name stored through out; 0 otherwise, out untouched.
int loadTexture(const char* name, GLuint* out);
// The same for the projected slide: an image that is not square is centred on a black square
// of its longer side first, so that it is never squashed.
int loadSlideTexture(const char* name, GLuint* out);
// The same for a texture a model file names: the name goes through resolveTextureName first.
int loadModelTexture(const char* name, GLuint* out);
// The same for the user's slide, a file anywhere, read once and its kind told (fileKindOf) by
// the caller: the bytes go to the decoder of that kind. A file that is no image, or that could
// not be read, shows the load-failure box (after the JPEG reader's own box for a .jpg that is
// not there).
int loadUserSlideTexture(const char* path, FileKind kind, const FileBytes& file, GLuint* out);
// The same for a slide the program found itself, such as one of the slide folder, by its path
// and of the kind fileKindOf tells: it shows nothing, and on 0 reason says why, for the caller
// to report as it sees fit.
int loadQuietSlideFile(const char* path, GLuint* out, std::string& reason);
// Whether the file's name ends in bmp, jpg, jpeg or png (any case).
bool hasImageExtension(const std::string& path);
// The same, or tga: the names a user's model may give its textures.
bool hasTextureExtension(const std::string& path);

// A texture name as a model written on another system gives it, turned into a name of a file in
// the data folder: the name as written when that file exists; else the relative path it gives
// (parts split at '/' or '\\', "." parts dropped) with every part matched in any case; else its
// last path component when that exists; else a file of the data folder whose name matches that
// component in any case. When none exists the name is given back as written.
std::string resolveTextureName(const std::string& name);

// How a model's texture is sampled beyond 0..1: repeated (what every model viewer does),
// repeated in mirror image (a 3DS map's mirror flag; plain repeat where the GL has no mirrored
// repeat), or held at its edge (a 3DS map that is not tiled, and a DXF face, whose coordinates
// never leave 0..1).
enum class TextureWrap { repeat, mirroredRepeat, edge };

// The textures a model the user brings names: each is looked for beside the model file first,
// then in the data folder, in each the way resolveTextureName looks. A texture that is found in
// neither, or does not read, never fails the model and shows no box: one line on standard error
// names it and why, once per name however many faces use it.
//
// Each file is decoded and uploaded once for the model, however many materials name it and by
// whatever name: the texture is kept by the file the name resolved to (its canonical path) and
// the wrap it is sampled with, and every later request for it gets the same GL name. The model
// deletes each distinct name once (deleteTexturesOnce).
//
// Every texture made counts its texels, as GL keeps them, against the model's memory budget
// (countModelMemory). A texture that does not fit is not made, and no texture is decoded after
// it: the budget covers the whole model, its textures like its arrays, so the model is then
// refused with the budget's message, as a model whose geometry does not fit is, rather than
// shown without the textures that happened to come last.
class ModelTextureSearch {
  public:
    explicit ModelTextureSearch(const std::string& modelPath);
    // 1 when a texture was made or found made and its name stored through out; 0 otherwise,
    // out untouched.
    int load(const char* name, GLuint* out, TextureWrap wrap = TextureWrap::repeat);
    // Tells, as a texture that failed is told, that `name` is not used for `why`.
    void tellUnused(const std::string& name, const std::string& why);

  private:
    struct Made {
        GLuint name = 0;      // 0: not made
        std::string failure;  // why not, when it did not read
    };

    static std::string shownFolder(const std::string& folder);
    std::string find(const std::string& name);
    GLuint make(const std::string& path, GLint wrap, std::string& failure);
    void tell(const std::string& name, const std::string& why);

    std::string model;
    std::string modelFolder;  // empty: the working directory
    std::set<std::string> told;
    std::map<std::string, std::string> found;  // each name asked for: the path found, or empty
    // Each file (by its canonical path) and wrap asked for so far.
    std::map<std::pair<std::string, GLint>, Made> made;
};

// Deletes every texture name of the list once, however often it appears; 0s are passed over.
void deleteTexturesOnce(std::vector<GLuint> names);

// Whether a GL of this version and extension string samples GL_MIRRORED_REPEAT: GL 1.4 and
// later, or the ARB (or the older IBM) mirrored-repeat extension.
bool offersMirroredRepeat(const char* version, const char* extensions);

// Decoders of large images call row() for every row they finish; every so many rows (about a
// million pixels) it reports load progress, so that a close request, Esc or a signal is
// answered within a fraction of a second however large the image is.
class RowProgress {
  public:
    explicit RowProgress(std::int64_t width)
        : rowsPerReport(
              std::max<std::int64_t>(1, pixelsPerReport / std::max<std::int64_t>(1, width))) {}
    void row() {
        if (++rows % rowsPerReport == 0) reportLoadProgress();
    }

  private:
    static constexpr std::int64_t pixelsPerReport = std::int64_t{1} << 20;
    std::int64_t rowsPerReport;
    std::int64_t rows = 0;
};

// Decoders; none when the file cannot be read, with reason (when given) saying why.
// readJpegImage reports a file it cannot open itself; the others show nothing.
std::unique_ptr<TextureImage> readJpegImage(const char* path, std::string* reason = nullptr);
std::unique_ptr<TextureImage> readBmpImage(const char* path, std::string* reason = nullptr);
std::unique_ptr<TextureImage> readPngImage(const char* path, std::string* reason = nullptr);
std::unique_ptr<TextureImage> readTgaImage(const char* path, std::string* reason = nullptr);
// The JPEG reader's own box for a file it cannot open.
void showJpegNotOpened(const char* path, const std::string& reason);

// Reads a whole image file through the bounded read. notOpened: no such file (or no
// permission); unreadable: it opened but is a folder, no regular file or too large, or a read
// failed. reason says which in a few words.
enum class FileRead { done, notOpened, unreadable };
FileRead readImageFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& reason);

// Reads the file and hands its bytes to a decoder (decodeBmp, decodePng); none, with the reason,
// when either fails.
using ImageDecoder = std::unique_ptr<TextureImage> (*)(const std::uint8_t* data, std::size_t size,
                                                       std::string* reason);
std::unique_ptr<TextureImage> decodeImageFile(const char* path, ImageDecoder decode,
                                              std::string* reason);

// Centres the image on a black square of its longer side; a square image stays as it is.
void padToSquare(TextureImage& image);

// A new texture object, bound, sampled with these filters and this wrap on both axes.
GLuint newBoundTexture(GLint minFilter, GLint magFilter, GLint wrap);
// The texture bound to GL_TEXTURE_2D now; 0 for none.
GLuint boundTexture();

// The box every image loader shows when a reader gives no image, titled with the path; its
// line on standard error adds the absolute path and the reason.
void showImageLoadFailure(const char* path, const std::string& reason = {});
// "<absolute path>: <reason>", the detail of every image failure's line on standard error.
std::string imageFailureDetail(const char* path, const std::string& reason);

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
