// Telling the user's files apart, and loading them as the tenth model or as the slide. The
// models themselves are read, and fitted into the model slot, by the models' own file reader;
// this file adds what the scene needs of a user's file: its messages, and a load that never
// fails the scene.
#include "scene/user_files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/file_report.h"
#include "models/model_file.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t signatureBytes = 2;  // the 3DS primary chunk's id

std::string fileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first bytes of the file; fewer (or none) when it is shorter or cannot be read.
std::string firstBytes(const std::string& path) {
    std::array<char, signatureBytes> bytes{};
    std::size_t count = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        count = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return std::string(bytes.data(), count);
}

bool startsWith(const std::string& bytes, const char* signature, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, signature, length) == 0;
}

// The line on standard error names the file by its full path, as the readers' own lines do.
bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

void showModelFailure(const std::string& path, const std::string& cause) {
    std::string text = "Unable to load the model: " + path;
    showMessage(text.c_str(), "Error", MessageIcon::error, MessageOwner::none,
                fileDetail(path.c_str(), cause));
}

class LoadedModel : public UserModel {
  public:
    LoadedModel(const std::string& path, std::unique_ptr<ModelFile> file)
        : UserModel(fileName(path)), file(std::move(file)) {}
    void draw(int mode) const override { file->draw(mode); }

  private:
    std::unique_ptr<ModelFile> file;
};

bool isModel(UserFileKind kind) {
    return kind == UserFileKind::model3ds || kind == UserFileKind::modelDxf ||
           kind == UserFileKind::modelObj;
}

// The 3DS reader reports a file without the 3DS signature but still yields an (empty) model;
// as the tenth model such a file has failed.
bool readerRefused(UserFileKind kind, const std::string& path) {
    return kind == UserFileKind::model3ds && !startsWith(firstBytes(path), "\x4d\x4d", 2);
}

}  // namespace

UserFileKind userFileKind(const std::string& path) {
    if (hasImageSignature(path)) return UserFileKind::image;
    // Images have their signatures; a model is known by its start, or else by its name.
    if (std::optional<ModelKind> kind = modelKindOf(path)) {
        switch (*kind) {
            case ModelKind::model3ds:
                return UserFileKind::model3ds;
            case ModelKind::dxf:
                return UserFileKind::modelDxf;
            case ModelKind::obj:
                return UserFileKind::modelObj;
        }
    }
    return hasImageExtension(path) ? UserFileKind::image : UserFileKind::unknown;
}

std::unique_ptr<UserModel> loadUserModel(const std::string& path) {
    // A folder opens like a file on Linux, and each reader would then take it for an empty
    // or cut-off model; it is refused first, with the plain cause, whatever its name.
    if (isDirectory(path)) {
        showModelFailure(path, "is a directory");
        return nullptr;
    }
    UserFileKind kind = userFileKind(path);
    if (!isModel(kind)) {
        showModelFailure(path, "not a 3DS, DXF or OBJ file");
        return nullptr;
    }
    // The DXF reader says nothing of a missing file, so the cause is told here for both.
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
    } else {
        showModelFailure(path, std::strerror(errno));
        return nullptr;
    }
    // The readers raise loadFailed on their failures (and the DXF reader reads nothing while
    // it is raised), so the load runs with it clear and it is given back afterwards: the
    // user's model failing never fails the scene. The 3DS model enables lighting for the
    // shipped teapot's sake; the user's model leaves the GL enables as it found them.
    int failedBefore = loadFailed;
    loadFailed = 0;
    glPushAttrib(GL_ENABLE_BIT);
    std::unique_ptr<ModelFile> file = loadModelFile(path);
    glPopAttrib();
    bool failed = !file || loadFailed != 0 || readerRefused(kind, path);
    loadFailed = failedBefore;
    if (failed) return nullptr;  // the reader has shown why
    return std::make_unique<LoadedModel>(path, std::move(file));
}

bool loadUserSlide(const std::string& path, GLuint& texture) {
    if (isDirectory(path)) {
        showImageLoadFailure(path.c_str(), "is a directory");
        return false;
    }
    return loadTextureFile(path.c_str(), &texture) == 1;
}

void showUnknownFileKind(const std::string& path) {
    std::string text = "Unable to load the file: " + path;
    const char* cause = isDirectory(path)
                            ? "is a directory"
                            : "neither a 3DS, DXF or OBJ model nor a BMP, JPEG or PNG image";
    showMessage(text.c_str(), "Error", MessageIcon::error, MessageOwner::none,
                fileDetail(path.c_str(), cause));
}
