// libFuzzer target for the DXF reader: any bytes, written to a file and read as a shipped model
// and as a model the user brings, must end with a message or a model whose layer table is sound
// and whose layers' vertex numbers lie inside every drawing array (lines' arrays included), and
// that model must draw in all three modes. Layers named t_bmp find a real texture, so the texture
// path is taken too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/drawing_mode.h"
#include "models/dxf_model.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void writeBytes(const char* path, const void* data, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    require(file != nullptr);
    if (size > 0) require(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
}

// A 2 x 2 24-bit BMP: file header, info header, two rows of two pixels padded to 8 bytes.
void writeTextureBmp(const char* path) {
    const std::uint8_t bmp[] = {
        'B', 'M', 70,  0, 0,   0, 0, 0, 0,   0, 54, 0,   0,   0,  // file header
        40,  0,   0,   0, 2,   0, 0, 0, 2,   0, 0,  0,   1,   0,
        24,  0,  // size, width, height, planes, bits
        0,   0,   0,   0, 16,  0, 0, 0, 0,   0, 0,  0,   0,   0,
        0,   0,                          // compression, image size, dpi
        0,   0,   0,   0, 0,   0, 0, 0,  // colours used, important
        0,   0,   255, 0, 255, 0, 0, 0, 255, 0, 0,  255, 255, 255,
        0,   0,  // pixels, blue-green-red
    };
    writeBytes(path, bmp, sizeof bmp);
}

// One test platform with an offscreen context and one working directory for the whole run.
struct FuzzWorld {
    FuzzWorld() {
        platform.makeOffscreenContext(16, 16);
        std::string pattern = (std::filesystem::temp_directory_path() / "dxf_fuzz_XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
        std::filesystem::create_directory("data");
        writeTextureBmp("data/t.bmp");
        std::atexit([] { std::filesystem::remove_all(world().directory); });
    }
    // Made once and never destroyed: the context stays alive until the process ends, as
    // tearing it down from an exit handler would leave pieces of the GL behind.
    static FuzzWorld& world() {
        static FuzzWorld* instance = new FuzzWorld;
        return *instance;
    }

    TestPlatform platform;
    std::filesystem::path directory;
};

int readerBoxes(const TestPlatform& platform) {
    return platform.boxCount("Predcasny koniec suboru.") +
           platform.boxCount("Chybny zaciatok suboru") +
           platform.boxCount("Nie je miesto pre dalsie levely");
}

void checkModel(FuzzWorld& world, const DxfModel& model) {
    require(readerBoxes(world.platform) <= 1);
    require(loadFailed == (readerBoxes(world.platform) == 1 ? 1 : 0));
    for (const DxfLayer& layer : model.layers) {
        require(layer.faceCount == layer.faces.size());
        require(strnlen(layer.name, sizeof layer.name) < sizeof layer.name);
        for (GLuint index : layer.drawIndices) {
            requireVertexInside(index, {layer.drawPositions.size(), layer.drawNormals.size(),
                                        layer.drawTexCoords.size()});
            // Only a user's model sends a colour a corner.
            if (!layer.drawColours.empty()) requireVertexInside(index, {layer.drawColours.size()});
            // and an edge flag.
            if (!layer.drawEdgeFlags.empty())
                requireVertexInside(index, {layer.drawEdgeFlags.size()});
        }
        // A user's lines: every end drawn has its colour at both strengths.
        require(layer.segmentEnds <= layer.linePositions.size() && layer.segmentEnds % 2 == 0);
        require(layer.lineColours.size() == layer.linePositions.size());
    }
    if (!loadFailed)
        for (int mode : {drawUntextured, drawOwnTextures, drawCallerTexture}) model.draw(mode);
}

}  // namespace

// Mesa keeps a few blocks of its own past the last reference that LeakSanitizer can see; they
// are the GL's, made once, and not findings of the reader.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libOSMesa.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::world();
    writeBytes("input.dxf", data, size);
    loadFailed = 0;
    world.platform.boxes.clear();

    DxfModel model("input.dxf");
    checkModel(world, model);

    // The same bytes as a model the user brings, which reads its layer table, blocks and
    // inserts too.
    loadFailed = 0;
    world.platform.boxes.clear();
    ModelTextureSearch textures("input.dxf");
    DxfModel own(std::vector<std::uint8_t>(data, data + size), "input.dxf", textures);
    checkModel(world, own);
    return 0;
}
