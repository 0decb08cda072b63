// The frame of the real program on the offscreen context, once per case and pipeline (the
// fixed-function one and the shaders): each displayed model, the help panel and a 100,000-face
// DXF model, in fill and in wireframe, and a few of them with two, three and four projectors.
// After the runs, for each pipeline, a table gives each case's frame time as a ratio to the
// room alone, another what each further projector adds, and the allocations of our code per
// frame, counted by the global operator new below (Mesa allocates with malloc, so only C++
// allocations, ours and the standard library's, are counted); a last table sets the two
// pipelines side by side.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_scene.h"
#include "core/virtual_keys.h"

namespace {

std::atomic<std::int64_t> allocations{0};

}  // namespace

// All three kept out of line: inlined into a caller, GCC would see free() meet a pointer from
// operator new and warn, although that pairing is exactly what these replacements make.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int warmUpFrames = 3;  // the first frame is still lit from loading the teapot

FrameScene& frameScene() {
    static FrameScene scene;
    return scene;
}

constexpr Pipeline pipelines[] = {Pipeline::fixedFunction, Pipeline::shaders};

const char* pipelineName(Pipeline pipeline) {
    return pipeline == Pipeline::shaders ? "glsl" : "ff";
}

// Whether the scene loaded; the case is skipped with the reason when it did not.
bool loadedOrSkipped(benchmark::State& state, const FrameScene& scene) {
    if (!scene.loaded)
        state.SkipWithError("the shipped data did not load: run from the repository root");
    return scene.loaded;
}

// The case's pipeline, the shaders built at the first case that takes them; skipped where
// they cannot draw.
bool enteredWith(benchmark::State& state, FrameScene& scene, Pipeline pipeline) {
    ShaderPipeline& shaders = *scene.scene->shaders;
    std::vector<std::string> messages;
    if (pipeline == Pipeline::shaders && !shaders.tried()) shaders.build(messages);
    if (pipeline == Pipeline::shaders && !shaders.ready()) {
        state.SkipWithError("no GLSL 1.20, or the shaders of data/shaders/ did not build");
        return false;
    }
    scene.scene->pipeline = pipeline;
    return true;
}

void drawFrame(benchmark::State& state, const FrameCase& c, bool wireframe, Pipeline pipeline) {
    FrameScene& scene = frameScene();
    if (!loadedOrSkipped(state, scene)) return;
    scene.enterCase(c, wireframe);
    if (!enteredWith(state, scene, pipeline)) return;
    for (int i = 0; i < warmUpFrames; ++i) scene.frame();
    std::int64_t before = allocations.load();
    for (auto _ : state) scene.frame();
    std::int64_t counted = allocations.load() - before;
    scene.leaveCase();
    state.counters["allocs/frame"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations());
}

// The cases measured with more than one projector, and how many.
const FrameCase projectorCases[] = {frameCases[0], frameCases[1], frameCases[3], frameCases[10]};
constexpr int projectorCounts[] = {1, 2, 3, 4};

// Each projector after the first is added by N from the first view moved sideways, 3 units a
// step, left and right in turn, so that the beams overlap in part as they would in a room.
void addProjectors(FrameScene& scene, int count) {
    const Camera viewer = *scene.scene->camera;
    for (int i = 1; i < count; ++i) {
        const float side = (i % 2 == 1 ? -3.0f : 3.0f) * static_cast<float>((i + 1) / 2);
        scene.scene->camera->position.x = viewer.position.x + side;
        inputState.keys['N'] = 1;
        scene.frame();
    }
    *scene.scene->camera = viewer;
}

void removeProjectors(FrameScene& scene) {
    while (scene.scene->projectors.size() > 1) {
        inputState.keys[VK_CONTROL] = 1;
        inputState.keys['N'] = 1;
        scene.frame();
    }
    inputState.keys[VK_CONTROL] = 0;
}

std::string projectorCaseName(const FrameCase& c, int count, Pipeline pipeline) {
    return std::string(pipelineName(pipeline)) + "/fill/" + c.name + ", " + std::to_string(count) +
           " projectors";
}

void drawProjectorFrame(benchmark::State& state, const FrameCase& c, int count, Pipeline pipeline) {
    FrameScene& scene = frameScene();
    if (!loadedOrSkipped(state, scene)) return;
    scene.enterCase(c, false);
    if (!enteredWith(state, scene, pipeline)) return;
    addProjectors(scene, count);
    for (int i = 0; i < warmUpFrames; ++i) scene.frame();
    for (auto _ : state) scene.frame();
    removeProjectors(scene);
    scene.leaveCase();
}

std::string caseName(const FrameCase& c, bool wireframe, Pipeline pipeline) {
    return std::string(pipelineName(pipeline)) + (wireframe ? "/wire/" : "/fill/") + c.name;
}

// Keeps the console output and remembers, for each case, the median real time per frame of
// its repetitions and the mean of the allocations per frame they counted (above 0 when any
// repetition allocated).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate) continue;
            Figures& f = figures[run.run_name.str()];
            if (run.aggregate_name == "median") f.seconds = run.GetAdjustedRealTime() / 1e3;
            auto counter = run.counters.find("allocs/frame");
            if (run.aggregate_name == "mean" && counter != run.counters.end())
                f.allocations = counter->second.value;
        }
    }

    struct Figures {
        double seconds = 0.0;  // from the console's figure in milliseconds
        double allocations = 0.0;
    };
    std::map<std::string, Figures> figures;
};

// The machine the figures come from: the processor's model name as the kernel gives it, the
// number of hardware threads, and the GL renderer and version.
std::string processorModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return "?";
}

// A case's median in seconds, or a negative number where it did not run.
double secondsOf(const RatioReporter& reporter, const std::string& name) {
    auto f = reporter.figures.find(name + "/real_time");
    return f == reporter.figures.end() ? -1.0 : f->second.seconds;
}

void printRatios(const RatioReporter& reporter, Pipeline pipeline) {
    std::printf(
        "\n%s: frame time as a ratio to the room alone (800 x 600, median of the"
        " repetitions)\n",
        pipeline == Pipeline::shaders ? "Shaders (GLSL 1.20)" : "Fixed function (GL 1.1)");
    std::printf("%-16s %10s %7s %10s %7s %12s\n", "case", "fill ms", "ratio", "wire ms", "ratio",
                "allocs/frame");
    for (const FrameCase& c : frameCases) {
        auto fill = reporter.figures.find(caseName(c, false, pipeline) + "/real_time");
        auto wire = reporter.figures.find(caseName(c, true, pipeline) + "/real_time");
        auto roomFill =
            reporter.figures.find(caseName(frameCases[0], false, pipeline) + "/real_time");
        auto roomWire =
            reporter.figures.find(caseName(frameCases[0], true, pipeline) + "/real_time");
        if (fill == reporter.figures.end() || wire == reporter.figures.end() ||
            roomFill == reporter.figures.end() || roomWire == reporter.figures.end())
            continue;
        double fillTime = fill->second.seconds, wireTime = wire->second.seconds;
        std::printf("%-16s %10.3f %7.2f %10.3f %7.2f %12.1f\n", c.name, fillTime * 1e3,
                    fillTime / roomFill->second.seconds, wireTime * 1e3,
                    wireTime / roomWire->second.seconds,
                    std::max(fill->second.allocations, wire->second.allocations));
    }
    std::printf(
        "\nFrame time with 1 to 4 projectors (fill, ms), and what each one after the first"
        " adds\n");
    std::printf("%-16s %8s %8s %8s %8s %12s\n", "case", "1", "2", "3", "4", "per further");
    for (const FrameCase& c : projectorCases) {
        double times[std::size(projectorCounts)] = {};
        bool found = true;
        for (std::size_t i = 0; i < std::size(projectorCounts); ++i) {
            auto f = reporter.figures.find(projectorCaseName(c, projectorCounts[i], pipeline) +
                                           "/real_time");
            found = found && f != reporter.figures.end();
            if (found) times[i] = f->second.seconds * 1e3;
        }
        if (!found) continue;
        std::printf("%-16s %8.3f %8.3f %8.3f %8.3f %12.3f  4 / 1: %.2f\n", c.name, times[0],
                    times[1], times[2], times[3], (times[3] - times[0]) / 3.0, times[3] / times[0]);
    }
}

// Each case's shader frame over its fixed-function frame.
void printPipelines(const RatioReporter& reporter) {
    std::printf("\nShaders over fixed function, frame time (median)\n");
    std::printf("%-28s %10s %10s %7s\n", "case", "ff ms", "glsl ms", "ratio");
    auto line = [&](const std::string& name, const std::string& ff, const std::string& glsl) {
        const double a = secondsOf(reporter, ff), b = secondsOf(reporter, glsl);
        if (a > 0.0 && b > 0.0)
            std::printf("%-28s %10.3f %10.3f %7.2f\n", name.c_str(), a * 1e3, b * 1e3, b / a);
    };
    for (bool wireframe : {false, true})
        for (const FrameCase& c : frameCases)
            line(std::string(wireframe ? "wire/" : "fill/") + c.name,
                 caseName(c, wireframe, Pipeline::fixedFunction),
                 caseName(c, wireframe, Pipeline::shaders));
    for (const FrameCase& c : projectorCases)
        for (int count : projectorCounts)
            line(std::string(c.name) + ", " + std::to_string(count),
                 projectorCaseName(c, count, Pipeline::fixedFunction),
                 projectorCaseName(c, count, Pipeline::shaders));
}

}  // namespace

// Unless the command line says otherwise, each case runs in five short repetitions, the cases
// shuffled between them, and the table takes each case's median: on a busy machine the
// ratios then compare frames measured over the same stretch of time.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char minTime[] = "--benchmark_min_time=0.1";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleaving, minTime, aggregatesOnly});
    argc = static_cast<int>(args.size());
    argv = args.data();
    for (Pipeline pipeline : pipelines) {
        for (bool wireframe : {false, true})
            for (const FrameCase& c : frameCases)
                benchmark::RegisterBenchmark(caseName(c, wireframe, pipeline).c_str(), drawFrame, c,
                                             wireframe, pipeline)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
        for (const FrameCase& c : projectorCases)
            for (int count : projectorCounts)
                benchmark::RegisterBenchmark(projectorCaseName(c, count, pipeline).c_str(),
                                             drawProjectorFrame, c, count, pipeline)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    std::printf("\nMachine: %s, %u threads; %s, %s\n", processorModel().c_str(),
                std::thread::hardware_concurrency(),
                renderer ? reinterpret_cast<const char*>(renderer) : "?",
                version ? reinterpret_cast<const char*>(version) : "?");
    for (Pipeline pipeline : pipelines) printRatios(reporter, pipeline);
    printPipelines(reporter);
    benchmark::Shutdown();
    return 0;
}
