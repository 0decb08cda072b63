// Every file of data/ that is generated, by name, with its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AssetFile {
    std::string name;  // the file's path within data/, such as slides/grid.bmp
    std::vector<std::uint8_t> bytes;
};

// The inputs that are not made here: the teapot's patches and the two TrueType faces of the
// glyph sheet.
struct AssetSources {
    std::string teapotPatches;
    std::string set0Face;
    std::string set1Face;
};

// All files, or nothing when an input cannot be read; `problem` then says which.
std::optional<std::vector<AssetFile>> makeAssetFiles(const AssetSources& sources,
                                                     std::string& problem);
