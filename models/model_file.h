// A model of any of the three kinds (3DS, DXF, OBJ) read from a path the user gives, filling
// the model slot: what the scene shows for a file from the command line or a drop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "models/dxf_model.h"
#include "models/model_3ds.h"
#include "models/obj_model.h"

// In the order of ModelFile::Model's alternatives.
enum class ModelKind { model3ds, dxf, obj };

// The kind of the file's contents: a 3DS primary chunk, a DXF group-code line or an OBJ
// statement at its start; when its start says neither, its extension (.3ds, .dxf, .obj, any
// case). None when both fail or the file cannot be read.
std::optional<ModelKind> modelKindOf(const std::string& path);

class ModelFile {
  public:
    using Model = std::variant<std::unique_ptr<Model3ds>, std::unique_ptr<DxfModel>,
                               std::unique_ptr<ObjModel>>;

    explicit ModelFile(Model loaded) : model(std::move(loaded)) {}

    void draw(int mode) const;
    ModelKind kind() const { return static_cast<ModelKind>(model.index()); }
    bool empty() const;  // holds no face to draw

    Model model;
};

// Reads the file with the reader its kind calls for and makes the model fill the slot; the GL
// context must be current. Null, after a message box (whose detail on standard error gives
// the full path and the cause), when the file cannot be opened or is of no kind known here.
// Otherwise the model as its reader left it: the readers' own messages have been shown, and
// loadFailed is raised as each raises it (a DXF file that does not read to its end, a 3DS
// material texture that does not load).
std::unique_ptr<ModelFile> loadModelFile(const std::string& path);
