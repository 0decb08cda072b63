// Writes the benchmarks' big model, a closed sphere of textured quads (100,000 unless the rows
// and columns are given), at the path given: as DXF text, or as OBJ text when the path ends in
// ".obj", with its material library beside it (the same name ending in ".mtl"). For timing the
// real program with it as the user's model.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/big_sphere.h"
#include "tools/writers/file_bytes.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: write_big_sphere FILE.dxf|FILE.obj [ROWS COLUMNS]\n");
        return 2;
    }
    const int rows = argc == 4 ? std::atoi(argv[2]) : 250;
    const int columns = argc == 4 ? std::atoi(argv[3]) : bigModelFaces / 250;
    if (rows < 2 || columns < 3) {
        std::fprintf(stderr, "write_big_sphere: at least 2 rows and 3 columns\n");
        return 2;
    }
    const std::string path = argv[1];
    const bool obj = path.size() > 4 && path.compare(path.size() - 4, 4, ".obj") == 0;
    const std::string stem = obj ? path.substr(0, path.size() - 4) : path;
    const std::string library = stem.substr(stem.find_last_of('/') + 1) + ".mtl";
    const std::string text =
        obj ? bigSphereObj(rows, columns, library) : bigSphereDxf(rows, columns);
    if (!writeFileText(path, text) ||
        (obj && !writeFileText(stem + ".mtl", bigSphereMaterials()))) {
        std::fprintf(stderr, "write_big_sphere: %s cannot be written\n", path.c_str());
        return 1;
    }
    return 0;
}
