// Loading generated DXF files of 25,000 to 200,000 faces: the time per face should stay the
// same as the files grow. Where the assimp command is installed, its raw import of the same
// files is timed beside ours. The big sphere of the frame benchmark is loaded as a user's
// model as well: colours, cutting its faces and fitting it into the slot included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/big_sphere.h"
#include "bench/load_timing.h"
#include "core/file_kind.h"
#include "core/load_failed.h"
#include "models/dxf_model.h"
#include "models/model_file.h"
#include "tests/support/test_platform.h"
#include "tools/writers/dxf_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

// A waving height field of quads on four layers without texture, written once per size into
// the temporary folder and reused by every benchmark of that size.
std::string generatedFile(int faces) {
    static std::map<int, std::string> written;
    auto known = written.find(faces);
    if (known != written.end()) return known->second;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(faces))));
    std::vector<DxfFaceSpec> specs;
    specs.reserve(faces);
    auto corner = [](int x, int y) {
        float fx = 0.0137f * static_cast<float>(x);
        float fy = 0.0137f * static_cast<float>(y);
        return Vector3{fx, fy, 0.25f * std::sin(3.0f * fx) * std::cos(2.0f * fy)};
    };
    for (int n = 0; n < faces; ++n) {
        int x = n % side;
        int y = n / side;
        specs.push_back({"part" + std::to_string(n % 4),
                         {corner(x, y), corner(x + 1, y), corner(x + 1, y + 1), corner(x, y + 1)}});
    }
    std::string path = (std::filesystem::temp_directory_path() /
                        ("lumevra_bench_" + std::to_string(faces) + ".dxf"))
                           .string();
    writeFileText(path, encodeDxf(specs));
    written[faces] = path;
    return path;
}

void loadDxf(benchmark::State& state) {
    TestPlatform platform;
    platform.makeOffscreenContext(1, 1);
    int faces = static_cast<int>(state.range(0));
    std::string path = generatedFile(faces);
    for (auto _ : state) {
        loadFailed = 0;
        DxfModel model(path.c_str());
        benchmark::DoNotOptimize(model.layers[0].faces.data());
    }
    if (loadFailed || !platform.boxes.empty()) state.SkipWithError("the generated file failed");
    countPerFace(state, faces);
}

void loadUserDxf(benchmark::State& state) {
    TestPlatform platform;
    platform.makeOffscreenContext(1, 1);
    std::string text = bigSphereDxf();
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    for (auto _ : state) {
        loadFailed = 0;
        std::unique_ptr<ModelFile> model = loadModelFile(FileKind::dxf, bytes, "big-sphere.dxf");
        benchmark::DoNotOptimize(model.get());
    }
    if (loadFailed || !platform.boxes.empty()) state.SkipWithError("the big sphere failed");
    countPerFace(state, bigModelFaces);
}

void assimpInfo(benchmark::State& state) {
    int faces = static_cast<int>(state.range(0));
    timeAssimpImport(state, generatedFile(faces), faces);
}

}  // namespace

BENCHMARK(loadDxf)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(loadUserDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(assimpInfo)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Complexity(benchmark::oN);
