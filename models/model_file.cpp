// Choosing the reader for a model file, by what the file starts with and then by its name.
#include "models/model_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "gfx/texture_loader.h"
#include "models/file_report.h"
#include "models/model_slot.h"
#include "platform/bounded_file.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t sniffedBytes = 256;

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The first line that holds anything but white space, with that space taken off both ends.
std::string firstLine(const std::string& start) {
    std::istringstream lines(start);
    std::string line;
    while (std::getline(lines, line)) {
        auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        auto first = std::find_if_not(line.begin(), line.end(), blank);
        auto last = std::find_if_not(line.rbegin(), line.rend(), blank).base();
        if (first < last) return std::string(first, last);
    }
    return {};
}

// A DXF file starts with a group code: a line holding only an integer (0, or 999 before a
// comment). No OBJ line is a bare number.
bool isGroupCode(const std::string& line) {
    std::size_t digits = line[0] == '-' ? 1 : 0;
    return line.size() > digits &&
           std::all_of(line.begin() + digits, line.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// An OBJ file starts with a comment or one of the statements a mesh file begins with.
bool isObjStatement(const std::string& line) {
    static const char* const keywords[] = {"v", "vt", "vn", "f", "o", "g", "s", "mtllib", "usemtl"};
    if (line[0] == '#') return true;
    std::string word = line.substr(0, line.find_first_of(" \t"));
    return std::any_of(std::begin(keywords), std::end(keywords),
                       [&](const char* keyword) { return word == keyword; });
}

std::optional<ModelKind> kindByExtension(const std::string& path) {
    std::string name = lowerCase(path);
    auto endsWith = [&](const char* end) {
        std::size_t size = std::strlen(end);
        return name.size() >= size && name.compare(name.size() - size, size, end) == 0;
    };
    if (endsWith(".3ds")) return ModelKind::model3ds;
    if (endsWith(".dxf")) return ModelKind::dxf;
    if (endsWith(".obj")) return ModelKind::obj;
    return std::nullopt;
}

template <typename Model>
std::unique_ptr<ModelFile> fitted(std::unique_ptr<Model> model) {
    fillModelSlot(*model);
    return std::make_unique<ModelFile>(std::move(model));
}

// A model the user brings, read as one: its textures looked for beside it first.
template <typename Model>
std::unique_ptr<ModelFile> readUserModel(const std::string& path) {
    ModelTextureSearch textures(path);
    return fitted(std::make_unique<Model>(path.c_str(), textures));
}

}  // namespace

std::optional<ModelKind> modelKindOf(const std::string& path) {
    FileBytes file = readFileStart(path, sniffedBytes, maxModelFileBytes);
    std::string start(file.bytes.begin(), file.bytes.end());
    if (start.size() >= 2 && start[0] == 0x4D && start[1] == 0x4D) return ModelKind::model3ds;
    std::string line = firstLine(start);
    if (!line.empty() && isGroupCode(line)) return ModelKind::dxf;
    if (!line.empty() && isObjStatement(line)) return ModelKind::obj;
    return kindByExtension(path);
}

void ModelFile::draw(int mode) const {
    std::visit([&](const auto& loaded) { loaded->draw(mode); }, model);
}

bool ModelFile::empty() const {
    if (kind() == ModelKind::model3ds) {
        const Model3ds& m = *std::get<std::unique_ptr<Model3ds>>(model);
        return std::none_of(m.objects.begin(), m.objects.end(),
                            [](const MeshObject& o) { return !o.faces.empty(); });
    }
    if (kind() == ModelKind::dxf) {
        const DxfModel& m = *std::get<std::unique_ptr<DxfModel>>(model);
        return std::none_of(m.layers.begin(), m.layers.end(),
                            [](const DxfLayer& l) { return l.faceCount > 0; });
    }
    return std::get<std::unique_ptr<ObjModel>>(model)->parts.empty();
}

std::unique_ptr<ModelFile> loadModelFile(const std::string& path) {
    // Only the checks here: the reader chosen below reads the file whole itself.
    FileBytes probe = readFileStart(path, 0, maxModelFileBytes);
    if (probe.failure == FileFailure::notOpened || probe.failure == FileFailure::directory) {
        showFileMessage(
            "Unable to find the file: %s!", path.c_str(),
            probe.failure == FileFailure::directory ? "a folder, not a file" : probe.reason);
        return nullptr;
    }
    if (!probe.read()) {
        showFileMessage("Unable to load the model: %s!", path.c_str(), probe.reason);
        return nullptr;
    }
    std::optional<ModelKind> kind = modelKindOf(path);
    if (!kind) {
        showFileMessage("Unable to load the model: %s!", path.c_str(),
                        "neither a 3DS, a DXF nor an OBJ file, by its contents or its name");
        return nullptr;
    }
    switch (*kind) {
        case ModelKind::model3ds:
            return readUserModel<Model3ds>(path);
        case ModelKind::dxf:
            return readUserModel<DxfModel>(path);
        case ModelKind::obj:
            break;
    }
    return readUserModel<ObjModel>(path);
}
