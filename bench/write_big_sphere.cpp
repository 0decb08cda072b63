// Writes the benchmarks' big model, a closed sphere of 100,000 textured quads, as a DXF file
// at the path given, for timing the real program with it as the user's model.
#include <cstdio>

#include "bench/big_sphere.h"
#include "tools/writers/file_bytes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_big_sphere FILE.dxf\n");
        return 2;
    }
    if (!writeFileText(argv[1], bigSphereDxf())) {
        std::fprintf(stderr, "write_big_sphere: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
