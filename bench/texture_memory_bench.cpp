// The peak memory of loading a user's OBJ model whose materials all name one 4096 x 4096 PNG of
// some 75 KB, with 60 and 1000 materials, beside what the same load took when each material
// decoded and uploaded a copy of its own. That older load is what a model naming as many
// different files takes, so it is measured as that: each material naming its own copy of the
// PNG. The loads run outside a model's memory budget (as the benchmark loads the file itself),
// which would refuse the copies. The peak is the process's high-water mark of resident memory
// (VmHWM, reset through /proc/self/clear_refs before each load) less what was resident before
// the load; Mesa keeps its textures in the process's memory, so they count in it. A thousand
// copies would need some 90 GB, more than a test machine has: that case is not run, and its
// figure is the measured cost of one copy times a thousand.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "models/model_file.h"
#include "tests/models/model_file_fixture.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/png_writer.h"

namespace {

constexpr int side = 4096;

// A logo on a plain ground: a few broad bands and a square, so that the PNG stays small.
std::vector<std::uint8_t> logoPng() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            bool square = x > side / 4 && x < 3 * side / 4 && y > side / 4 && y < 3 * side / 4;
            p[0] = square ? 220 : static_cast<std::uint8_t>(40 + (y / 512) * 20);
            p[1] = square ? 40 : 90;
            p[2] = square ? 40 : 160;
            p[3] = 255;
        }
    return encodePngRgba(side, side, rgba);
}

// A line of /proc/self/status, in kB.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Sets the high-water mark back to what is resident now (Linux 4.0 and later).
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// An OBJ of one triangle a material, material i naming textureOf(i).
template <typename TextureName>
void writeObj(int materials, TextureName textureOf) {
    std::string library;
    std::string obj = "mtllib many.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
    for (int i = 0; i < materials; ++i) {
        library += "newmtl m" + std::to_string(i) + "\nKd 1 1 1\nmap_Kd " + textureOf(i) + "\n";
        obj += "usemtl m" + std::to_string(i) + "\nf 1/1 2/2 3/3\n";
    }
    writeFileText("many.mtl", library);
    writeFileText("many.obj", obj);
}

// Counters: the peak, in MB, and the peak for each material; the PNG's size in KB.
void loadAndMeasure(benchmark::State& state, std::size_t pngBytes) {
    TestPlatform platform;
    platform.makeOffscreenContext(16, 16);
    setDataFolder("data");
    double peakMegabytes = 0;
    for (auto _ : state) {
        long before = statusKilobytes("VmRSS");
        resetPeak();
        std::unique_ptr<ModelFile> model = loadModelFileAt("many.obj");
        benchmark::DoNotOptimize(model.get());
        peakMegabytes = (statusKilobytes("VmHWM") - before) / 1024.0;
    }
    state.counters["peak_MB"] = peakMegabytes;
    state.counters["per_material_MB"] = peakMegabytes / static_cast<double>(state.range(0));
    state.counters["png_KB"] = static_cast<double>(pngBytes) / 1024;
}

// Every material names the one file: it is decoded and uploaded once.
void oneFileForAll(benchmark::State& state) {
    TemporaryDirectory directory("lumevra-bench-textures-");
    std::vector<std::uint8_t> png = logoPng();
    writeFileBytes("logo.png", png);
    writeObj(static_cast<int>(state.range(0)), [](int) { return std::string("logo.png"); });
    loadAndMeasure(state, png.size());
}

// What the machine can still give, in MB.
long availableMegabytes() {
    std::ifstream info("/proc/meminfo");
    for (std::string line; std::getline(info, line);)
        if (line.rfind("MemAvailable:", 0) == 0) return std::stol(line.substr(13)) / 1024;
    return 0;
}

// Every material names a copy of its own: a copy decoded and uploaded for each, as every
// material did before. Some 90 MB a copy: a machine without room for them all is spared.
void aCopyEach(benchmark::State& state) {
    int materials = static_cast<int>(state.range(0));
    constexpr long megabytesPerCopy = 90;
    if (availableMegabytes() < 2 * megabytesPerCopy * materials) {
        state.SkipWithError("not enough free memory for a copy a material");
        return;
    }
    TemporaryDirectory directory("lumevra-bench-textures-");
    std::vector<std::uint8_t> png = logoPng();
    for (int i = 0; i < materials; ++i) writeFileBytes("logo" + std::to_string(i) + ".png", png);
    writeObj(materials, [](int i) { return "logo" + std::to_string(i) + ".png"; });
    loadAndMeasure(state, png.size());
}

}  // namespace

BENCHMARK(oneFileForAll)->Arg(60)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(aCopyEach)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);
