// The shipped DXF files: each reads with no message into the same layers, faces and normals
// as when these figures were taken, so that a change in the reader shows here first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/load_failed.h"
#include "models/dxf_model.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/dxf_writer.h"
#include "tools/writers/file_bytes.h"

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

std::string pair(int code, const std::string& value) {
    return std::to_string(code) + "\n" + value + "\n";
}

// The faces of a model's slot 0 as an exporter might write them: a comment head, the first
// half as 3DFACEs with their corners in reverse code order behind a handle and a colour that
// look like codes, the second half as a polyface mesh whose face records hide some edges.
std::string rewrittenAsExporterForms(const DxfLayer& layer, const std::string& layerName) {
    std::string text = pair(999, "written by a modelling tool " + std::string(120, '-')) +
                       pair(0, "SECTION") + pair(2, "ENTITIES");
    size_t half = layer.faces.size() / 2;
    for (size_t n = 0; n < half; ++n) {
        text += pair(0, "3DFACE") + pair(5, "10") + pair(8, layerName) + pair(62, "8");
        for (int corner = 3; corner >= 0; --corner) {
            const Vector3& c = layer.faces[n].corners[corner];
            text += pair(10 + corner, dxfNumber(c.x)) + pair(20 + corner, dxfNumber(c.y)) +
                    pair(30 + corner, dxfNumber(c.z));
        }
    }
    text += pair(0, "POLYLINE") + pair(8, layerName) + pair(66, "1") + pair(70, "64");
    int number = 0;
    std::string records;
    for (size_t n = half; n < layer.faces.size(); ++n) {
        records += pair(0, "VERTEX") + pair(70, "128");
        for (int corner = 0; corner < 4; ++corner) {
            const Vector3& c = layer.faces[n].corners[corner];
            text += pair(0, "VERTEX") + pair(8, "0") + pair(10, dxfNumber(c.x)) +
                    pair(20, dxfNumber(c.y)) + pair(30, dxfNumber(c.z)) + pair(70, "192");
            ++number;
            records += pair(71 + corner, std::to_string(corner % 2 ? -number : number));
        }
    }
    return text + records + pair(0, "SEQEND") + pair(0, "ENDSEC") + pair(0, "EOF");
}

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

TEST(DxfShipped, ASolidWrittenAsExportersWriteItReadsTheSame) {
    TestPlatform platform;
    platform.makeOffscreenContext(8, 8);
    loadFailed = 0;
    std::string data = (std::filesystem::current_path() / "data").string();
    DxfModel shipped("data/Hexahedron_6.dxf");
    std::string rewritten = rewrittenAsExporterForms(shipped.layers[0], "wood_bmp");
    TemporaryDirectory directory{"dxf_shipped_"};
    std::filesystem::create_directory_symlink(data, "data");
    writeFileText("exported.dxf", rewritten);

    DxfModel exported("exported.dxf");

    EXPECT_EQ(loadFailed, 0);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(layerSummary(exported), layerSummary(shipped));
    EXPECT_EQ(faceChecksum(exported), faceChecksum(shipped));
    loadFailed = 0;
}
