// make_assets DIRECTORY: writes every generated file of data/ into DIRECTORY. The inputs'
// paths are fixed when the program is built; `make assets` runs it on data/.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/generators/asset_set.h"
#include "tools/writers/file_bytes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    AssetSources sources{LUMEVRA_TEAPOT_PATCHES, LUMEVRA_FONT_SET0, LUMEVRA_FONT_SET1};
    std::string problem;
    auto files = makeAssetFiles(sources, problem);
    if (!files) {
        std::fprintf(stderr, "make_assets: %s\n", problem.c_str());
        return 1;
    }
    for (const AssetFile& file : *files) {
        std::string path = directory + "/" + file.name;
        std::error_code ignored;  // a folder that cannot be made fails the write below
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        if (file.bytes.empty() || !writeFileBytes(path, file.bytes)) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
