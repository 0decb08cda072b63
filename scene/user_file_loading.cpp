// Telling the user's files apart, and loading them as the tenth model or as the slide. The
// models themselves are read, and fitted into the model slot, by the models' own file reader;
// this file adds what the scene needs of a user's file: its messages, and a load that never
// fails the scene.
#include "scene/user_file_loading.h"

#include <algorithm>

#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/file_report.h"
#include "models/model_file.h"
#include "platform/bounded_file.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t signatureBytes = 2;  // the 3DS primary chunk's id

std::string fileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first bytes of the file; fewer (or none) when it is shorter or cannot be read.
std::string firstBytes(const std::string& path) {
    FileBytes start = readFileStart(path, signatureBytes, maxModelFileBytes);
    return std::string(start.bytes.begin(), start.bytes.end());
}

bool startsWith(const std::string& bytes, const char* signature, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, signature, length) == 0;
}

// Why the file cannot be read at all (it is missing, a folder, a FIFO or a device, too large
// for any model or image), checked before its kind is told; empty when it can be read.
std::string whyUnreadable(const std::string& path) {
    return readFileStart(path, 0, std::max(maxModelFileBytes, maxImageFileBytes)).reason;
}

// The line on standard error names the file by its full path, as the readers' own lines do.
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
    // or cut-off model; it is refused first, with the plain cause, whatever its name, as is
    // a file that is missing, no regular file or too large. The DXF reader says nothing of a
    // missing file, so the cause is told here for all three readers.
    if (std::string why = whyUnreadable(path); !why.empty()) {
        showModelFailure(path, why);
        return nullptr;
    }
    UserFileKind kind = userFileKind(path);
    if (!isModel(kind)) {
        showModelFailure(path, "not a 3DS, DXF or OBJ file");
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
    // A missing file goes on to the image readers, which say so in their own words.
    FileBytes probe = readFileStart(path, 0, maxImageFileBytes);
    if (probe.failure != FileFailure::none && probe.failure != FileFailure::notOpened) {
        showImageLoadFailure(path.c_str(), probe.reason);
        return false;
    }
    return loadTextureFile(path.c_str(), &texture) == 1;
}

void showUnknownFileKind(const std::string& path) {
    std::string text = "Unable to load the file: " + path;
    std::string why = whyUnreadable(path);
    std::string cause =
        why.empty() ? "neither a 3DS, DXF or OBJ model nor a BMP, JPEG or PNG image" : why;
    showMessage(text.c_str(), "Error", MessageIcon::error, MessageOwner::none,
                fileDetail(path.c_str(), cause));
}
