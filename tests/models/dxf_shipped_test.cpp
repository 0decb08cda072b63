// The shipped DXF files: each reads with no message into the same layers, faces and normals
// as when these figures were taken, so that a change in the reader shows here first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/load_failed.h"
#include "models/dxf_model.h"
#include "tests/support/test_platform.h"

namespace {

// FNV-1a over the bytes of every corner and normal, layer by layer in slot order, so that any
// changed bit of any value changes the sum.
std::uint64_t faceChecksum(const DxfModel& model) {
    std::uint64_t sum = 14695981039346656037ull;
    auto add = [&sum](const Vector3& v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) sum = (sum ^ b) * 1099511628211ull;
    };
    for (const DxfLayer& layer : model.layers)
        for (const DxfFace& face : layer.faces) {
            for (const Vector3& corner : face.corners) add(corner);
            add(face.normal);
        }
    return sum;
}

// "name:faces:flag" of every used slot, in slot order.
std::string layerSummary(const DxfModel& model) {
    std::string summary;
    for (const DxfLayer& layer : model.layers) {
        if (layer.faceCount == 0) continue;
        if (!summary.empty()) summary += ' ';
        summary += std::string(layer.name) + ":" + std::to_string(layer.faceCount) + ":" +
                   std::to_string(layer.flag);
    }
    return summary;
}

struct Shipped {
    const char* path;
    const char* layers;
    std::uint64_t checksum;
};

const Shipped shippedFiles[] = {
    {"data/6kriz.dxf", "mosaic.bmp:24:1 enamel.jpg:6:1", 13107203645815596789ull},
    {"data/Tetrahedron_4.dxf", "marble.jpg:4:1", 17223053873988857205ull},
    {"data/Hexahedron_6.dxf", "wood.bmp:6:1", 5448308943562334325ull},
    {"data/Octahedron_8.dxf", "gilding.jpg:4:1 plain:4:0", 18282961639193483605ull},
    {"data/Icosahedron_20.dxf", "lapis.bmp:20:1", 17009979156734760749ull},
    {"data/steny.dxf", "wall.jpg:368:1 floor.bmp:130:1 ceiling.jpg:130:1", 10587418443368236165ull},
};

}  // namespace

TEST(DxfShipped, EveryShippedFileReadsAsBefore) {
    TestPlatform platform;
    platform.makeOffscreenContext(8, 8);
    for (const Shipped& file : shippedFiles) {
        SCOPED_TRACE(file.path);
        loadFailed = 0;
        platform.boxes.clear();
        DxfModel model(file.path);

        EXPECT_EQ(loadFailed, 0);
        EXPECT_TRUE(platform.boxes.empty());
        EXPECT_EQ(layerSummary(model), file.layers);
        EXPECT_EQ(faceChecksum(model), file.checksum);
    }
    loadFailed = 0;
}
