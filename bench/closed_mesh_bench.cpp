// Whether a big closed mesh closes up: the check every model makes once it is read, on a
// sphere of quads cut into two triangles each, at 100,000 and 1,000,000 quads. The time should
// grow with the number of triangles. The same sphere given by indices, as the OBJ reader tells
// it, is timed too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/big_sphere.h"
#include "models/closed_mesh.h"

namespace {

// The closed sphere of rows x columns quads that the frame benchmark's big model is, as the
// triangles its drawing sends.
std::vector<Triangle> sphereTriangles(int rows, int columns) {
    auto point = [&](int row, int column) { return bigSpherePoint(rows, columns, row, column); };
    std::vector<Triangle> triangles;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            Vector3 a = point(row, column), b = point(row + 1, column);
            Vector3 c = point(row + 1, column + 1), d = point(row, column + 1);
            triangles.push_back({a, b, c});
            triangles.push_back({a, c, d});
        }
    return triangles;
}

void closedSphere(benchmark::State& state) {
    const int quads = static_cast<int>(state.range(0));
    const std::vector<Triangle> triangles = sphereTriangles(250, quads / 250);
    for (auto _ : state) {
        bool closed = isClosedSurface(triangles);
        benchmark::DoNotOptimize(closed);
        if (!closed) state.SkipWithError("the sphere does not close");
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
}

// The same sphere as an OBJ reader keeps it: every point once, and three indices a triangle.
void closedSphereByIndices(benchmark::State& state) {
    const int rows = 250, columns = static_cast<int>(state.range(0)) / rows;
    std::vector<Vector3> positions;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column < columns; ++column)
            positions.push_back(bigSpherePoint(rows, columns, row, column));
    auto index = [&](int row, int column) {
        return static_cast<std::uint32_t>(row * columns + column % columns);
    };
    std::vector<std::uint32_t> corners;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t a = index(row, column), b = index(row + 1, column);
            const std::uint32_t c = index(row + 1, column + 1), d = index(row, column + 1);
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    for (auto _ : state) {
        bool closed = isClosedSurface(positions, corners);
        benchmark::DoNotOptimize(closed);
        if (!closed) state.SkipWithError("the sphere does not close");
    }
    state.counters["triangles"] = static_cast<double>(corners.size() / 3);
}

}  // namespace

BENCHMARK(closedSphere)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(closedSphereByIndices)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
