// Loading generated 3DS files from disk, the whole construction (reading, normals, GL
// enables): a file of many objects each naming one of as many materials, and a file of one
// mesh of up to 65,535 vertices. Both times should grow with the size of the file, not with
// the product of its objects and materials. Where the assimp command is installed, its raw
// import of the one-mesh files is timed beside ours.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/load_timing.h"
#include "models/model_3ds.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

// `count` materials and `count` objects; object i is a triangle naming material
// (7 i) mod count, so the lookups do not follow the file's order.
std::vector<std::uint8_t> manyObjectsAndMaterials(int count) {
    std::vector<Material3dsSpec> materials;
    std::vector<Mesh3dsSpec> meshes;
    for (int i = 0; i < count; ++i) {
        materials.push_back(
            {"material" + std::to_string(i), {static_cast<std::uint8_t>(i), 128, 64}, ""});
        meshes.push_back({"object" + std::to_string(i),
                          {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                          {{0, 1, 2}},
                          {},
                          "material" + std::to_string(7 * i % count)});
    }
    return encodeModel3ds(meshes, materials);
}

// A waving grid of about `vertices` vertices (at most 65,535, the 3DS limit of a list), one
// triangle a cell so that the face list keeps to the same limit, with a texture coordinate
// per vertex.
std::vector<std::uint8_t> oneLargeMesh(int vertices) {
    int side = static_cast<int>(std::sqrt(static_cast<double>(vertices)));
    Mesh3dsSpec mesh{"grid", {}, {}, {}, ""};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            mesh.vertices.push_back({x / 100.0f, y / 100.0f, std::sin(0.1f * x) * 0.1f});
            mesh.texCoords.push_back({x / float(side), y / float(side)});
        }
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            auto corner = static_cast<std::uint16_t>(y * side + x);
            auto right = static_cast<std::uint16_t>(corner + 1);
            auto up = static_cast<std::uint16_t>(corner + side);
            mesh.faces.push_back({corner, right, static_cast<std::uint16_t>(up + 1)});
        }
    return encodeModel3ds({mesh}, {});
}

// Triangles in the grid oneLargeMesh makes of about `vertices` vertices.
long gridFaces(int vertices) {
    long side = static_cast<long>(std::sqrt(static_cast<double>(vertices)));
    return (side - 1) * (side - 1);
}

void loadFile(benchmark::State& state, const std::vector<std::uint8_t>& bytes, long faces) {
    TestPlatform platform;
    platform.makeOffscreenContext(1, 1);
    TemporaryDirectory directory("lumevra-bench-3ds-");
    writeFileBytes("model.3ds", bytes);
    for (auto _ : state) {
        Model3ds model("model.3ds");
        benchmark::DoNotOptimize(model.objects.data());
    }
    countPerFace(state, faces);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void loadManyObjectsAndMaterials(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    loadFile(state, manyObjectsAndMaterials(count), count);  // one triangle an object
}

void loadOneLargeMesh(benchmark::State& state) {
    int vertices = static_cast<int>(state.range(0));
    loadFile(state, oneLargeMesh(vertices), gridFaces(vertices));
}

void assimpOneLargeMesh(benchmark::State& state) {
    int vertices = static_cast<int>(state.range(0));
    TemporaryDirectory directory("lumevra-bench-3ds-");
    writeFileBytes("model.3ds", oneLargeMesh(vertices));
    std::string path = (std::filesystem::current_path() / "model.3ds").string();
    timeAssimpImport(state, path, gridFaces(vertices));
}

}  // namespace

// 60,000 objects and 60,000 materials: the file the program must still start with in well
// under two seconds.
BENCHMARK(loadManyObjectsAndMaterials)
    ->Arg(6000)
    ->Arg(20000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(loadOneLargeMesh)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(assimpOneLargeMesh)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Complexity(benchmark::oN);
