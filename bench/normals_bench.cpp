// Vertex normals of a large 3DS mesh: a grid of side x side vertices in two triangles per
// cell, with every inner vertex shared by six faces. The time should grow with the number of
// faces and vertices, not with their product.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "models/model_3ds.h"
#include "tests/support/test_platform.h"

namespace {

// A gently waving height field, so that the face vectors differ.
MeshObject gridObject(int side) {
    MeshObject object;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            object.vertices.push_back({static_cast<float>(x), static_cast<float>(y),
                                       std::sin(0.1f * x) * std::cos(0.1f * y)});
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            std::int32_t corner = y * side + x;
            object.faces.push_back({{corner, corner + 1, corner + side + 1}});
            object.faces.push_back({{corner, corner + side + 1, corner + side}});
        }
    object.vertexCount = static_cast<std::int32_t>(object.vertices.size());
    object.faceCount = static_cast<std::int32_t>(object.faces.size());
    return object;
}

void computeVertexNormalsOfAGrid(benchmark::State& state) {
    TestPlatform platform;
    platform.makeOffscreenContext(1, 1);
    const std::uint8_t emptyFile[] = {0x4D, 0x4D, 6, 0, 0, 0};
    MemorySource3ds source(emptyFile, sizeof emptyFile);
    Model3ds model(source, "grid.3ds");
    int side = static_cast<int>(state.range(0));
    model.objects.push_back(gridObject(side));
    model.objectCount = 1;

    for (auto _ : state) {
        model.computeVertexNormals();
        benchmark::DoNotOptimize(model.objects[0].normals.data());
    }
    std::int64_t elements = model.objects[0].vertexCount + model.objects[0].faceCount;
    state.SetComplexityN(elements);
    state.SetItemsProcessed(state.iterations() * elements);
}

}  // namespace

BENCHMARK(computeVertexNormalsOfAGrid)
    ->RangeMultiplier(2)
    ->Range(32, 512)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
