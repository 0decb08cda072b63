// A model of any of the three kinds (3DS, DXF, OBJ) read from the bytes of a file the user
// gives, filling the model slot: what the scene shows for a file from the command line or a
// drop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/file_kind.h"
#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "models/obj_model.h"

class ModelFile {
  public:
    using Model = std::variant<std::unique_ptr<Model3ds>, std::unique_ptr<DxfModel>,
                               std::unique_ptr<ObjModel>>;

    explicit ModelFile(Model loaded) : model(std::move(loaded)) {}

    void draw(int mode) const;
    FileKind kind() const;
    bool empty() const;  // holds nothing to draw: no face, line or point
    SurfaceShape surface() const;

    Model model;
};

// Reads the file's bytes (read once, and found to be of this model kind, by the caller) with
// the reader the kind names, and makes the model fill the slot; the GL context must be current.
// `path` is the name the messages show, and where the model's textures and material
// libraries are looked for first. Null when the kind is no model kind, or when the 3DS reader
// finds no 3DS primary chunk at the start (it has shown why). Otherwise the model as its
// reader left it: the readers' own messages have been shown, and loadFailed is raised as each
// raises it (a DXF file that does not read to its end, a 3DS material texture that does not
// load).
std::unique_ptr<ModelFile> loadModelFile(FileKind kind, const std::vector<std::uint8_t>& bytes,
                                         const std::string& path);
