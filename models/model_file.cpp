// Handing a model file's bytes to the reader its kind names.
#include "models/model_file.h"

#include <algorithm>

#include "gfx/texture_loader.h"
#include "models/model_slot.h"
#include "models/reader_3ds.h"

namespace {

// Turns raw file bytes into a drawable model and lets callers use it without knowing its kind.
// loadModelFile picks a reader by kind, and the concrete model then passes through fitted, which
// scales it while its type still selects the right fillModelSlot overload and only then moves it
// into the variant. The ModelFile methods dispatch on the alternative held, so they need a
// non-null pointer there.
template <typename Model>
std::unique_ptr<ModelFile> fitted(std::unique_ptr<Model> model) {
    fillModelSlot(*model);
    return std::make_unique<ModelFile>(std::move(model));
}

// The 3DS reader shows its message for bytes without the 3DS primary chunk but still yields an
// (empty) model; as the user's model such a file has failed.
bool hasPrimaryChunk(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 2 && bytes[0] == 0x4D && bytes[1] == 0x4D;
}

}  // namespace

FileKind ModelFile::kind() const {
    // Indexed by the variant's alternative, so the order must match ModelFile::Model: index 1 is
    // DxfModel and gives dxf.
    static const FileKind kinds[] = {FileKind::model3ds, FileKind::dxf, FileKind::obj};
    return kinds[model.index()];
}

void ModelFile::draw(int mode) const {
    std::visit([&](const auto& loaded) { loaded->draw(mode); }, model);
}

SurfaceShape ModelFile::surface() const {
    return std::visit([](const auto& loaded) { return loaded->surface; }, model);
}

bool ModelFile::empty() const {
    if (kind() == FileKind::model3ds) {
        const Model3ds& m = *std::get<std::unique_ptr<Model3ds>>(model);
        return std::none_of(m.objects.begin(), m.objects.end(),
                            [](const MeshObject& o) { return !o.faces.empty(); });
    }
    if (kind() == FileKind::dxf) {
        const DxfModel& m = *std::get<std::unique_ptr<DxfModel>>(model);
        return std::none_of(m.layers.begin(), m.layers.end(),
                            [](const DxfLayer& l) { return l.faceCount > 0 || !l.lines.empty(); });
    }
    return std::get<std::unique_ptr<ObjModel>>(model)->parts.empty();
}

std::unique_ptr<ModelFile> loadModelFile(FileKind kind, const std::vector<std::uint8_t>& bytes,
                                         const std::string& path) {
    // The model's textures are looked for beside it first.
    ModelTextureSearch textures(path);
    switch (kind) {
        case FileKind::model3ds: {
            MemorySource3ds source(bytes.data(), bytes.size());
            auto model = std::make_unique<Model3ds>(source, path.c_str(), textures);
            if (!hasPrimaryChunk(bytes)) return nullptr;
            return fitted(std::move(model));
        }
        case FileKind::dxf:
            return fitted(std::make_unique<DxfModel>(bytes, path.c_str(), textures));
        case FileKind::obj: {
            // The reader takes the file's bytes as its text, where they are.
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return fitted(std::make_unique<ObjModel>(text, path.c_str(), textures));
        }
        default:
            return nullptr;
    }
}
