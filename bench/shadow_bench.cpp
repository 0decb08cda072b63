// The cost of the model's shadow: whole frames of the shipped scene at 800 x 600 on the
// offscreen Mesa context, with the shadow on and off, for the ring and the teapot. The
// difference between the two is the light's-eye render of the model into the 256 x 256 square
// and its copy into the shadow texture.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/load_failed.h"
#include "scene/model_state.h"
#include "scene/scene.h"
#include "tests/support/core_state.h"
#include "tests/support/test_platform.h"

namespace {

// Arguments: the model index and whether the shadow is on.
void drawFrames(benchmark::State& state) {
    resetCoreState();
    TestPlatform platform;
    platform.makeOffscreenContext(800, 600);
    Scene scene;
    if (loadFailed) {
        state.SkipWithError("the shipped data did not load (run from the repository root)");
        return;
    }
    lasting.modelIndex = static_cast<int>(state.range(0));
    scene.shadowOn = state.range(1) != 0;
    for (auto _ : state) {
        platform.counterValue += platform.frequency / 100;  // 10 ms a frame
        scene.runFrame();
        glFinish();
    }
    state.SetLabel(scene.shadowOn ? "shadow on" : "shadow off");
}

BENCHMARK(drawFrames)
    ->ArgNames({"model", "shadow"})
    ->Args({ringModel, 1})
    ->Args({ringModel, 0})
    ->Args({teapotModel, 1})
    ->Args({teapotModel, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
