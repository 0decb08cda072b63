// Loading generated OBJ files from disk, the whole construction (reading, cutting, normals,
// closedness): the benchmarks' closed sphere of 100,000 quads with texture coordinates and
// normals, the same as 200,000 triangles, 20,000 U-shaped faces of eight corners, which the
// cut hands to GLU's tessellator, and one comb-shaped face of as many corners as a face may
// have. The time per face should stay the same as the files grow. Where the assimp command is
// installed, its raw import of the sphere is timed beside ours.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "bench/load_timing.h"
#include "models/obj_model.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"

namespace {

constexpr int sphereRows = 250;

// The sphere of radius 3 in rows x columns quads (or twice as many triangles), corners
// counter-clockwise seen from outside, one shared vertex for every grid point.
std::string sphereObj(int faces, bool triangles) {
    const int columns = faces / sphereRows;
    const float pi = 3.14159265f;
    std::string text;
    for (int row = 0; row <= sphereRows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float polar = pi * static_cast<float>(row) / sphereRows;
            const float around = 2.0f * pi * static_cast<float>(column) / columns;
            const float x = std::sin(polar) * std::cos(around), y = std::cos(polar),
                        z = std::sin(polar) * std::sin(around);
            text += "v " + std::to_string(3 * x) + " " + std::to_string(3 * y) + " " +
                    std::to_string(3 * z) + "\n";
            text += "vn " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
                    "\n";
            text += "vt " + std::to_string(static_cast<float>(column) / columns) + " " +
                    std::to_string(static_cast<float>(row) / sphereRows) + "\n";
        }
    }
    auto corner = [&](int row, int column) {
        const std::string i = std::to_string(row * columns + column % columns + 1);
        return " " + i + "/" + i + "/" + i;
    };
    for (int row = 0; row < sphereRows; ++row)
        for (int column = 0; column < columns; ++column) {
            const std::string a = corner(row, column), b = corner(row + 1, column),
                              c = corner(row + 1, column + 1), d = corner(row, column + 1);
            text +=
                triangles ? "f" + a + b + c + "\nf" + a + c + d + "\n" : "f" + a + b + c + d + "\n";
        }
    return text;
}

// U shapes side by side, each a face of eight corners of its own.
std::string concaveObj(int faces) {
    std::string text;
    const float u[8][2] = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (int f = 0; f < faces; ++f) {
        for (const auto& p : u)
            text += "v " + std::to_string(p[0] + 4 * (f % 100)) + " " +
                    std::to_string(p[1] + 4 * (f / 100)) + " 0\n";
        text += "f";
        for (int k = 8; k >= 1; --k) text += " -" + std::to_string(k);
        text += "\n";
    }
    return text;
}

// One face of `corners` corners: the teeth of a comb along the top, its back along the bottom.
std::string combObj(int corners) {
    std::string text;
    for (int i = 0; i < corners - 2; ++i)
        text += "v " + std::to_string(i) + " " + std::to_string(i % 4 < 2 ? 10 : 1) + " 0\n";
    text += "v " + std::to_string(corners - 3) + " 0 0\nv 0 0 0\nf";
    for (int i = corners; i >= 1; --i) text += " " + std::to_string(i);
    return text + "\n";
}

enum Shape { quads, triangles, concave, comb };

std::string generatedFile(Shape shape, int faces) {
    static std::map<std::pair<int, int>, std::string> written;
    auto known = written.find({shape, faces});
    if (known != written.end()) return known->second;
    const std::string text =
        shape == concave ? concaveObj(faces)
        : shape == comb  ? combObj(faces)
                         : sphereObj(shape == triangles ? faces / 2 : faces, shape == triangles);
    std::string path =
        (std::filesystem::temp_directory_path() /
         ("lumevra_bench_" + std::to_string(shape) + "_" + std::to_string(faces) + ".obj"))
            .string();
    writeFileText(path, text);
    written[{shape, faces}] = path;
    return path;
}

void loadObj(benchmark::State& state, Shape shape) {
    TestPlatform platform;
    platform.makeOffscreenContext(1, 1);
    const int faces = static_cast<int>(state.range(0));
    const std::string path = generatedFile(shape, faces);
    std::size_t triangleCount = 0;
    for (auto _ : state) {
        ObjModel model(path.c_str());
        triangleCount = model.triangleCount();
        benchmark::DoNotOptimize(model.parts.data());
    }
    if (triangleCount == 0 || !platform.boxes.empty()) state.SkipWithError("the file failed");
    state.counters["triangles"] = static_cast<double>(triangleCount);
    countPerFace(state, faces);
}

void loadSphereQuads(benchmark::State& state) {
    loadObj(state, quads);
}

void loadSphereTriangles(benchmark::State& state) {
    loadObj(state, triangles);
}

void loadConcaveFaces(benchmark::State& state) {
    loadObj(state, concave);
}

// The argument is the comb's corners; the time is the one face's.
void loadOneLargeFace(benchmark::State& state) {
    loadObj(state, comb);
}

void assimpInfo(benchmark::State& state) {
    const int faces = static_cast<int>(state.range(0));
    timeAssimpImport(state, generatedFile(quads, faces), faces);
}

}  // namespace

BENCHMARK(loadSphereQuads)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(loadSphereTriangles)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadConcaveFaces)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadOneLargeFace)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(assimpInfo)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
