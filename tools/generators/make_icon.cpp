// make_icon FILE: writes the program's icon, a 256 x 256 PNG, to FILE; `make assets` runs it
// on dist/lumevra.png.
#include <cstdio>
#include <vector>

#include "tools/generators/icon.h"
#include "tools/writers/file_bytes.h"

int main(int argc, char** argv) {
    constexpr int iconSize = 256;  // the largest of the hicolor theme's usual sizes
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::vector<std::uint8_t> bytes = makeIconFile(iconSize);
    if (bytes.empty() || !writeFileBytes(argv[1], bytes)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
