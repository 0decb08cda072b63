// Loaded into the real program with LD_PRELOAD, times its frames from one buffer swap to the
// next, as the user sees them: it stands in front of SDL's SDL_GL_SwapWindow, passes every call
// on, and after SWAP_CLOCK_SKIP frames (default 30, the start and the first frames) times
// SWAP_CLOCK_FRAMES more (default 100). It then writes one line, "frames N median_ms M mean_ms
// A", to the file SWAP_CLOCK_OUT (standard error without it) and ends the program at once with
// status 0. The program itself is not changed: this is a measuring tool, built with the
// benchmarks.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

struct FrameClock {
    int skip = setting("SWAP_CLOCK_SKIP", 30);
    int frames = setting("SWAP_CLOCK_FRAMES", 100);
    int swaps = 0;
    Clock::time_point last;
    std::vector<double> milliseconds;

    // After every swap; true once the frames are timed.
    bool swapped() {
        const Clock::time_point now = Clock::now();
        if (swaps++ > skip)
            milliseconds.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        return static_cast<int>(milliseconds.size()) >= frames;
    }

    void report() {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double m : sorted) sum += m;
        const char* path = std::getenv("SWAP_CLOCK_OUT");
        std::FILE* out = path ? std::fopen(path, "w") : stderr;
        if (!out) return;
        std::fprintf(out, "frames %zu median_ms %.3f mean_ms %.3f\n", sorted.size(),
                     sorted[sorted.size() / 2], sum / static_cast<double>(sorted.size()));
        if (out != stderr) std::fclose(out);
    }
};

FrameClock frameClock;

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) real(window);
    if (frameClock.swapped()) {
        frameClock.report();
        _exit(0);
    }
}
