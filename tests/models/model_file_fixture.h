// A model file loaded as the user's file is: read whole, its kind told, its bytes handed to
// the reader its kind names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/file_kind.h"
#include "models/model_file.h"
#include "tools/writers/file_bytes.h"

inline std::unique_ptr<ModelFile> loadModelFileAt(const std::string& path) {
    std::vector<std::uint8_t> bytes = readFileBytes(path);
    return loadModelFile(fileKindOf(bytes.data(), bytes.size(), path), bytes, path);
}
