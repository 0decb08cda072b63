// Dispatch of image names in the data folder, and of the user's image paths, by signature and
// extension, the lookup of texture names that model files give, and the mipmapped texture upload
// shared by every image path.
#include "gfx/texture_loader.h"

#include <GL/glu.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "core/data_folder.h"
#include "core/load_progress.h"
#include "core/model_memory.h"
#include "gfx/bmp_reader.h"
#include "gfx/jpeg_reader.h"
#include "gfx/png_reader.h"
#include "gfx/tga_reader.h"
#include "platform/bounded_file.h"
#include "platform/platform.h"

bool edgeClampSupported = false;

namespace {

// The longest name taken, 266 characters: with "data/" before it and a terminator after it,
// 272 bytes. The bound stays on the name whatever the data folder is, so that one name loads
// or is refused the same way from any folder.
constexpr std::size_t longestName = 272 - 5 - 1;
constexpr std::size_t dotSearchChars = 257;
constexpr std::size_t extensionChars = 5;

// The cause told for a file that is none of the three images, by its start or its name.
constexpr const char* notAnImage = "not a BMP, JPEG or PNG image";
// The same for a texture of a user's model, which may also be a TGA.
constexpr const char* notATexture = "not a BMP, JPEG, PNG or TGA image";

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

// The image rescaled by GLU to width x height, its rows tightly packed.
void scaleImage(TextureImage& image, int width, int height) {
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) * height * 3);
    TightRowAlignment tightRows;
    gluScaleImage(GL_RGB, image.width, image.height, GL_UNSIGNED_BYTE, image.pixels.data(), width,
                  height, GL_UNSIGNED_BYTE, scaled.data());
    image.pixels = std::move(scaled);
    image.width = width;
    image.height = height;
    image.rowBytes = width * 3;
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
    scaleImage(image, width, height);
}

// The longest side a slide's square may have: its pixels are then the readers' limit in all
// (8192 x 8192 = 64 Mpixel, 192 MB of RGB).
constexpr int maxSquareSide = 8192;
static_assert(std::int64_t{maxSquareSide} * maxSquareSide == maxImagePixels);

// Padding makes a square of the longer side, which for a long, thin slide is far more memory
// than the image itself: a 32768 x 1 PNG of 110 bytes would become 3 GB. So a slide whose
// longer side is beyond the square's limit, or beyond the largest texture the GL takes (the
// upload would scale it down to that anyway), is scaled down first, keeping its proportions.
void shrinkForSquare(TextureImage& image) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    int limit = std::clamp<int>(largest, 1, maxSquareSide);
    int side = std::max(image.width, image.height);
    if (side <= limit) return;
    int width = std::max(1, static_cast<int>(std::int64_t{image.width} * limit / side));
    int height = std::max(1, static_cast<int>(std::int64_t{image.height} * limit / side));
    scaleImage(image, width, height);
}

// The kind a data file's extension names; only the three image kinds count.
FileKind kindByExtension(const char (&extension)[8]) {
    if (std::strcmp(extension, "bmp") == 0) return FileKind::bmp;
    if (std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "jpeg") == 0)
        return FileKind::jpeg;
    if (std::strcmp(extension, "png") == 0) return FileKind::png;
    return FileKind::none;
}

// The kind the file's first bytes, and then its name, tell; a file that cannot be read goes by
// its name, and its reader then says why it cannot be read.
FileKind kindOfFile(const std::string& path) {
    FileBytes start = readFileStart(path, fileKindStartBytes, maxImageFileBytes);
    return fileKindOf(start.bytes.data(), start.bytes.size(), path);
}

enum class Shape { asStored, square };

// The wrap of the shipped textures and the slide, and of a model's texture held at its edge.
GLint edgeWrap() {
    return edgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

void uploadMipmapped(TextureImage& image, GLuint* out, Shape shape, GLint wrap = edgeWrap()) {
    if (shape == Shape::square) {
        shrinkForSquare(image);
        padToSquare(image);
    }
    *out = newBoundTexture(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, wrap);
    {
        TightRowAlignment tightRows;
        scaleToPowerOfTwo(image);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, image.width, image.height, GL_RGB,
                          GL_UNSIGNED_BYTE, image.pixels.data());
    }
    // A model of many large textures loads them one after the other, each taking a while.
    reportLoadProgress();
}

int buildMipmappedTexture(std::unique_ptr<TextureImage> image, const char* path,
                          const std::string& reason, GLuint* out, Shape shape) {
    if (!image) {
        showImageLoadFailure(path, reason);
        return 0;
    }
    uploadMipmapped(*image, out, shape);
    return 1;  // the image and its pixels are freed on return
}

using ImageReader = std::unique_ptr<TextureImage> (*)(const char* path, std::string* reason);

// Each kind's reader and its decoder alone, without the reader's messages (the JPEG reader
// reports a file it cannot open).
struct ImageFormat {
    ImageReader read = nullptr;
    ImageDecoder decode = nullptr;
};

// Neither for a kind that is no image.
ImageFormat formatOf(FileKind kind) {
    switch (kind) {
        case FileKind::bmp:
            return {readBmpImage, decodeBmp};
        case FileKind::jpeg:
            return {readJpegImage, decodeJpeg};
        case FileKind::png:
            return {readPngImage, decodePng};
        case FileKind::tga:
            return {readTgaImage, decodeTga};
        default:
            return {};
    }
}

int loadWith(ImageReader read, const char* path, GLuint* out, Shape shape) {
    std::string reason;
    std::unique_ptr<TextureImage> image = read(path, &reason);
    return buildMipmappedTexture(std::move(image), path, reason, out, shape);
}

int loadNamed(const char* name, GLuint* out, Shape shape) {
    if (!name) return 0;
    std::size_t nameLength = std::strlen(name);
    // Longer names are refused rather than cut: a cut name would load some other file.
    if (nameLength > longestName) return 0;

    // A name with folders in it (a model's "../maps/wood.jpg") takes its extension from its
    // last part: the first dot of the whole name may be one of a "..", and the name would then
    // be dropped as no image, without a word.
    const char* lastPart = name + nameLength;
    while (lastPart > name && lastPart[-1] != '/' && lastPart[-1] != '\\') --lastPart;
    char extension[8];
    findExtension(lastPart, nameLength - static_cast<std::size_t>(lastPart - name), extension);
    FileKind kind = kindByExtension(extension);
    if (kind == FileKind::none) return 0;
    std::string path = dataPath(name);
    FileKind announced = kindOfFile(path);
    if (isImageKind(announced)) kind = announced;

    return loadWith(formatOf(kind).read, path.c_str(), out, shape);
}

// The path of `name` in `folder`, as dataPath makes it for the data folder.
std::string pathIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder == "/") return "/" + name;
    return folder + "/" + name;
}

bool fileExists(const std::string& folder, const std::string& name) {
    std::error_code ignored;
    return std::filesystem::exists(pathIn(folder, name), ignored);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

enum class Entry { any, folder };

// The first name in byte order, so that WOOD.JPG finds the same file on every run when the
// folder holds both wood.jpg and Wood.jpg. With Entry::folder only folders count.
std::string findIgnoringCase(const std::string& folder, const std::string& name,
                             Entry wanted = Entry::any) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    std::string found;
    for (auto end = std::filesystem::directory_iterator(); !error && entries != end;
         entries.increment(error)) {
        std::string candidate = entries->path().filename().string();
        if (!sameIgnoringCase(candidate, name) || (!found.empty() && candidate >= found)) continue;
        std::error_code ignored;
        if (wanted == Entry::folder && !entries->is_directory(ignored)) continue;
        found = candidate;
    }
    return found;
}

// The parts of a relative path as a file written on Windows or elsewhere gives it: split at '/'
// and '\\', with empty and "." parts dropped (so "./maps/a.png", ".\\maps\\a.png" and
// "maps//a.png" all give maps, a.png). ".." stays a part and goes up as it says.
std::vector<std::string> pathParts(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c != '/' && c != '\\') {
            part += c;
            continue;
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    return parts;
}

// The path in `folder` whose every part matches the name's part in any case: each part as
// written where it is there, else the first of any case (a folder, for all parts but the last).
// Empty when some part has no match.
std::string findPathIgnoringCase(const std::string& folder, const std::string& name) {
    std::vector<std::string> parts = pathParts(name);
    if (parts.empty()) return {};
    std::string path;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string within = path.empty() ? folder : pathIn(folder, path);
        std::string part = parts[i];
        std::error_code ignored;
        std::string written = pathIn(within, part);
        bool there = last ? std::filesystem::exists(written, ignored)
                          : std::filesystem::is_directory(written, ignored);
        if (!there && part != "..")
            part = findIgnoringCase(within, part, last ? Entry::any : Entry::folder);
        if (!there && (part.empty() || part == "..")) return {};
        path = path.empty() ? part : path + "/" + part;
    }
    return path;
}

// The name of the file in `folder` that a model's texture name means: as written; else the
// relative path it gives, each part in any case; else its last path component, as written and
// then in any case. Empty when none is there.
std::string findTextureIn(const std::string& folder, const std::string& name) {
    if (name.empty()) return {};
    if (fileExists(folder, name)) return name;
    std::string byParts = findPathIgnoringCase(folder, name);
    if (!byParts.empty()) return byParts;
    std::string lastComponent = name.substr(name.find_last_of("/\\") + 1);
    if (lastComponent.empty()) return {};
    if (lastComponent != name && fileExists(folder, lastComponent)) return lastComponent;
    return findIgnoringCase(folder, lastComponent);
}

// The GL wrap for a model texture's wrap, on the GL of the current context.
GLint glWrapOf(TextureWrap wrap) {
    switch (wrap) {
        case TextureWrap::repeat:
            return GL_REPEAT;
        case TextureWrap::mirroredRepeat: {
            auto text = [](GLenum name) {
                return reinterpret_cast<const char*>(glGetString(name));
            };
            return offersMirroredRepeat(text(GL_VERSION), text(GL_EXTENSIONS)) ? GL_MIRRORED_REPEAT
                                                                               : GL_REPEAT;
        }
        case TextureWrap::edge:
            return edgeWrap();
    }
    return GL_REPEAT;
}

// The bytes a model texture keeps in GL: every mipmap level of the size the upload brings the
// image to, at 4 bytes a texel (RGB texels are kept in 4 bytes by Mesa's drivers, as by most).
std::uint64_t textureBytes(const TextureImage& image) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    std::uint64_t width = std::min(nearestPowerOfTwo(image.width), std::max(largest, 1));
    std::uint64_t height = std::min(nearestPowerOfTwo(image.height), std::max(largest, 1));
    std::uint64_t bytes = 0;
    for (;; width = std::max<std::uint64_t>(1, width / 2),
            height = std::max<std::uint64_t>(1, height / 2)) {
        bytes += width * height * 4;
        if (width == 1 && height == 1) return bytes;
    }
}

// The kinds a user's model may name as textures.
bool isTextureKind(FileKind kind) {
    return isImageKind(kind) || kind == FileKind::tga;
}

}  // namespace

GLuint newBoundTexture(GLint minFilter, GLint magFilter, GLint wrap) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    return name;
}

GLuint boundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

std::string resolveTextureName(const std::string& name) {
    std::string found = findTextureIn(dataFolder(), name);
    return found.empty() ? name : found;
}

FileRead readImageFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& reason) {
    if (!path) {
        reason = "no file name";
        return FileRead::notOpened;
    }
    FileBytes file = readBoundedFile(path, maxImageFileBytes);
    if (file.failure == FileFailure::notOpened) {
        reason = file.error == ENOENT ? "no such file" : file.reason;
        return FileRead::notOpened;
    }
    reason = file.reason;
    bytes = std::move(file.bytes);
    return file.read() ? FileRead::done : FileRead::unreadable;
}

std::unique_ptr<TextureImage> decodeImageFile(const char* path, ImageDecoder decode,
                                              std::string* reason) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    std::unique_ptr<TextureImage> image;
    if (readImageFile(path, bytes, why) == FileRead::done)
        image = decode(bytes.data(), bytes.size(), &why);
    if (!image && reason) *reason = why;
    return image;
}

void padToSquare(TextureImage& image) {
    int side = std::max(image.width, image.height);
    if (image.width == side && image.height == side) return;
    std::vector<std::uint8_t> square(static_cast<std::size_t>(side) * side * 3, 0);
    int left = (side - image.width) / 2;
    int bottom = (side - image.height) / 2;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[static_cast<std::size_t>(y) * image.rowBytes], image.rowBytes,
                    &square[(static_cast<std::size_t>(y + bottom) * side + left) * 3]);
    image.pixels = std::move(square);
    image.width = image.height = side;
    image.rowBytes = side * 3;
}

std::string imageFailureDetail(const char* path, const std::string& reason) {
    std::error_code ignored;
    std::string shown = path ? std::filesystem::absolute(path, ignored).string() : "";
    return reason.empty() ? shown : shown + ": " + reason;
}

void showImageLoadFailure(const char* path, const std::string& reason) {
    showMessage("Chyba načítania obrázka.", path ? path : "", MessageIcon::error,
                MessageOwner::none, imageFailureDetail(path, reason));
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
    return loadNamed(name, out, Shape::asStored);
}

int loadSlideTexture(const char* name, GLuint* out) {
    return loadNamed(name, out, Shape::square);
}

int loadModelTexture(const char* name, GLuint* out) {
    if (!name) return 0;
    return loadTexture(resolveTextureName(name).c_str(), out);
}

bool hasImageExtension(const std::string& path) {
    return isImageKind(fileKindOf(nullptr, 0, path));
}

bool hasTextureExtension(const std::string& path) {
    return isTextureKind(fileKindOf(nullptr, 0, path));
}

bool offersMirroredRepeat(const char* version, const char* extensions) {
    int major = 0;
    int minor = 0;
    if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
        (major > 1 || (major == 1 && minor >= 4)))
        return true;
    std::istringstream names(extensions ? extensions : "");
    for (std::string name; names >> name;)
        if (name == "GL_ARB_texture_mirrored_repeat" || name == "GL_IBM_texture_mirrored_repeat")
            return true;
    return false;
}

void deleteTexturesOnce(std::vector<GLuint> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::erase(names, 0u);
    if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

// The user asked for this very file, so one that is no image is not passed over in silence.
// It is the slide, so it gets the slide's shape.
int loadUserSlideTexture(const char* path, FileKind kind, const FileBytes& file, GLuint* out) {
    // A file that is there but refused (a folder, a FIFO, one too large) says so, whatever its
    // name; one that is not there is told as each kind's reader tells it.
    if (file.failure != FileFailure::none && file.failure != FileFailure::notOpened) {
        showImageLoadFailure(path, file.reason);
        return 0;
    }
    // A slide is a BMP, JPEG or PNG image; a TGA is read only as a model's texture.
    ImageFormat format = isImageKind(kind) ? formatOf(kind) : ImageFormat{};
    if (!format.decode) {
        showImageLoadFailure(path, notAnImage);
        return 0;
    }
    if (file.failure == FileFailure::notOpened) {
        std::string reason = file.error == ENOENT ? "no such file" : file.reason;
        if (kind == FileKind::jpeg) showJpegNotOpened(path, reason);
        showImageLoadFailure(path, reason);
        return 0;
    }
    std::string reason;
    std::unique_ptr<TextureImage> image =
        format.decode(file.bytes.data(), file.bytes.size(), &reason);
    return buildMipmappedTexture(std::move(image), path, reason, out, Shape::square);
}

// The same decoding and upload as loadUserSlideTexture; only the report differs.
int loadQuietSlideFile(const char* path, GLuint* out, std::string& reason) {
    if (!path) return 0;
    FileKind kind = kindOfFile(path);
    if (!isImageKind(kind)) {
        reason = notAnImage;
        return 0;
    }
    std::unique_ptr<TextureImage> image = decodeImageFile(path, formatOf(kind).decode, &reason);
    if (!image) return 0;
    uploadMipmapped(*image, out, Shape::square);
    return 1;
}

ModelTextureSearch::ModelTextureSearch(const std::string& modelPath) : model(modelPath) {
    std::size_t slash = modelPath.find_last_of('/');
    if (slash == 0)
        modelFolder = "/";
    else if (slash != std::string::npos)
        modelFolder = modelPath.substr(0, slash);
}

int ModelTextureSearch::load(const char* name, GLuint* out, TextureWrap wrap) {
    if (!name || name[0] == '\0') return 0;
    std::string path = find(name);
    if (path.empty()) {
        tell(name, "not found beside the model (in " + shownFolder(modelFolder) +
                       ") nor in the data folder (" + shownFolder(dataFolder()) + ")");
        return 0;
    }
    std::error_code error;
    std::string file = std::filesystem::weakly_canonical(path, error).string();
    if (error) file = shownFolder(path);
    GLint glWrap = glWrapOf(wrap);
    auto [entry, first] = made.try_emplace({file, glWrap});
    Made& texture = entry->second;
    if (first) texture.name = make(path, glWrap, texture.failure);
    if (texture.name == 0) {
        // Each name that leads to a file that did not read is told, once.
        if (!texture.failure.empty()) tell(name, texture.failure);
        return 0;
    }
    *out = texture.name;
    return 1;
}

void ModelTextureSearch::tellUnused(const std::string& name, const std::string& why) {
    tell(name, why);
}

// Where the name leads, beside the model and then in the data folder; asked once a name.
std::string ModelTextureSearch::find(const std::string& name) {
    auto [entry, first] = found.try_emplace(name);
    if (!first) return entry->second;
    for (const std::string* folder : {&std::as_const(modelFolder), &dataFolder()}) {
        std::string there = findTextureIn(*folder, name);
        if (!there.empty()) return entry->second = pathIn(*folder, there);
    }
    return {};
}

// Decodes and uploads the file. 0 when it cannot be read, with the failure to tell, or when it
// does not fit the model's budget, which the model's refusal tells.
GLuint ModelTextureSearch::make(const std::string& path, GLint wrap, std::string& failure) {
    // Once the budget is spent the model is refused; nothing more is decoded for it.
    if (modelMemoryExceeded()) return 0;
    FileKind kind = kindOfFile(path);
    std::string reason = notATexture;
    std::unique_ptr<TextureImage> image;
    if (isTextureKind(kind)) image = decodeImageFile(path.c_str(), formatOf(kind).decode, &reason);
    if (!image) {
        failure = shownFolder(path) + ": " + reason;
        return 0;
    }
    if (!countModelMemory(textureBytes(*image))) return 0;
    GLuint texture = 0;
    uploadMipmapped(*image, &texture, Shape::asStored, wrap);
    return texture;
}

std::string ModelTextureSearch::shownFolder(const std::string& folder) {
    std::error_code ignored;
    return std::filesystem::absolute(folder.empty() ? "." : folder, ignored)
        .lexically_normal()
        .string();
}

// Several materials or layers may name one texture; it is told once.
void ModelTextureSearch::tell(const std::string& name, const std::string& why) {
    if (!told.insert(name).second) return;
    std::fprintf(stderr, "lumevra: %s: texture \"%s\" %s; its faces show their own colours\n",
                 shownFolder(model).c_str(), name.c_str(), why.c_str());
}
