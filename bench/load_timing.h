// Shared by the load benchmarks: the time per face as a counter, and the raw import of the same
// file by the assimp command where it is installed ("assimp info FILE -r", which takes its
// options after the file), process start included.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// Seconds per face, shown by the console in the unit that suits (ns, us).
inline void countPerFace(benchmark::State& state, long faces) {
    state.SetComplexityN(faces);
    state.counters["per_face"] = benchmark::Counter(
        static_cast<double>(faces),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

inline void timeAssimpImport(benchmark::State& state, const std::string& path, long faces) {
    if (std::system("command -v assimp >/dev/null 2>&1") != 0) {
        state.SkipWithError("assimp is not installed");
        return;
    }
    std::string command = "assimp info '" + path + "' -r >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("assimp failed");
    countPerFace(state, faces);
}
