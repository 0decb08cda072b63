// Reading a user's file once and loading it as the tenth model or as the slide. The models
// themselves are read, and fitted into the model slot, by the models' own file reader, and the
// slide by the image loader; this file adds what the scene needs of a user's file: its
// messages, and a load that never fails the scene.
#include "scene/user_file_loading.h"

#include <algorithm>
#include <new>

#include "core/load_failed.h"
#include "core/model_memory.h"
#include "gfx/texture_loader.h"
#include "models/file_report.h"
#include "models/model_file.h"
#include "models/model_slot.h"
#include "platform/machine_memory.h"
#include "platform/platform.h"

namespace {

// A user's file is refused beyond the size of the largest model or image.
constexpr std::uint64_t maxUserFileBytes = std::max(maxModelFileBytes, maxImageFileBytes);

std::string fileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
    // In white, which the faces that set no colour of their own keep.
    void draw(int mode) const override {
        glColor3f(1.0f, 1.0f, 1.0f);
        file->draw(mode);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    // The model has been fitted into the slot, so the slot bounds its reach, with room for the
    // rounding the fitting allows.
    float reach() const override { return modelSlotRadius * 1.001f; }
    SurfaceShape surface() const override { return file->surface(); }
    // Its colours multiply the light the images give, which one pass cannot weigh.
    bool imageOverOwnTextures() const override { return false; }

  private:
    std::unique_ptr<ModelFile> file;
};

// What refuses a model that would take more memory than its budget, or than the machine gave.
std::string memoryCause(std::uint64_t budget) {
    return "it needs more memory than a model may take (" + std::to_string(budget >> 20) + " MB)";
}

// The model as its reader leaves it, or none when it ran out of its budget or of memory; the
// cause is then set. Running out of memory anywhere in a load ends that load, never the
// program.
std::unique_ptr<ModelFile> readWithinBudget(const UserFile& file, std::string& cause) {
    const std::uint64_t budget = modelMemoryBudgetFor(usableMemoryBytes());
    beginModelMemoryCount(budget);
    std::unique_ptr<ModelFile> model;
    try {
        model = loadModelFile(file.kind, file.contents.bytes, file.path);
        if (modelMemoryExceeded()) model.reset();
    } catch (const std::bad_alloc&) {
        model.reset();
        cause = memoryCause(budget);
    }
    if (modelMemoryExceeded()) cause = memoryCause(budget);
    endModelMemoryCount();
    return model;
}

}  // namespace

UserFile openUserFile(const std::string& path) {
    UserFile file{path, readBoundedFile(path, maxUserFileBytes)};
    const std::vector<std::uint8_t>& bytes = file.contents.bytes;
    file.kind = fileKindOf(bytes.data(), bytes.size(), path);
    return file;
}

std::unique_ptr<UserModel> loadUserModel(const UserFile& file) {
    // A folder, a file that is missing, no regular file or too large is refused first, with
    // the plain cause, whatever its name.
    if (!file.contents.read()) {
        showModelFailure(file.path, file.contents.reason);
        return nullptr;
    }
    if (!isModelKind(file.kind)) {
        showModelFailure(file.path, "not a 3DS, DXF or OBJ file");
        return nullptr;
    }
    // The readers raise loadFailed on their failures (and the DXF reader reads nothing while
    // it is raised), so the load runs with it clear and it is given back afterwards: the
    // user's model failing never fails the scene. The 3DS model enables lighting for the
    // shipped teapot's sake; the user's model leaves the GL enables as it found them.
    int failedBefore = loadFailed;
    loadFailed = 0;
    glPushAttrib(GL_ENABLE_BIT);
    std::string memory;
    std::unique_ptr<ModelFile> model = readWithinBudget(file, memory);
    glPopAttrib();
    bool failed = !model || loadFailed != 0;
    loadFailed = failedBefore;
    if (!memory.empty()) {
        showModelFailure(file.path, memory);
        return nullptr;
    }
    if (failed) return nullptr;  // the reader has shown why
    // A file that reads but holds nothing the scene can draw would leave an empty room.
    if (model->empty()) {
        showModelFailure(file.path, "it holds nothing to draw: no face, line or point");
        return nullptr;
    }
    return std::make_unique<LoadedModel>(file.path, std::move(model));
}

bool loadUserSlide(const UserFile& file, GLuint& texture) {
    return loadUserSlideTexture(file.path.c_str(), file.kind, file.contents, &texture) == 1;
}

void showUnknownFileKind(const UserFile& file) {
    std::string text = "Unable to load the file: " + file.path;
    std::string cause = file.contents.read()
                            ? "neither a 3DS, DXF or OBJ model nor a BMP, JPEG or PNG image"
                            : file.contents.reason;
    showMessage(text.c_str(), "Error", MessageIcon::error, MessageOwner::none,
                fileDetail(file.path.c_str(), cause));
}
