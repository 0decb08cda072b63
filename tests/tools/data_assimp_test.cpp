// A second opinion on every model of data/: the Open Asset Import Library's command-line tool
// (Debian's assimp-utils) must open each file and count its triangles as we made them. The
// tool splits quadrilaterals in two, so a face of four corners counts twice.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/load_failed.h"
#include "models/model_3ds.h"
#include "tests/support/test_platform.h"

namespace {

bool assimpOnPath() {
    return std::system("command -v assimp > /dev/null 2>&1") == 0;
}

struct Report {
    int status = -1;
    std::string text;
};

Report assimpInfo(const std::string& path) {
    Report report;
    std::string command = "assimp info " + path + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return report;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) report.text.append(chunk, got);
    int status = pclose(pipe);
    report.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return report;
}

// The number after "Faces:" in the tool's summary, or -1.
long facesIn(const std::string& text) {
    std::size_t at = text.find("Faces:");
    if (at == std::string::npos) return -1;
    return std::strtol(text.c_str() + at + 6, nullptr, 10);
}

struct ModelCase {
    const char* path;
    long triangles;
};

TEST(IndependentReader, OpensEveryDxfModelAndCountsItsTriangles) {
    if (!assimpOnPath()) GTEST_SKIP() << "assimp is not installed";
    const ModelCase models[] = {
        {"data/6kriz.dxf", 60},         // 30 quadrilaterals
        {"data/Tetrahedron_4.dxf", 4},  //
        {"data/Hexahedron_6.dxf", 12},  // 6 quadrilaterals
        {"data/Octahedron_8.dxf", 8},  {"data/Icosahedron_20.dxf", 20},
        {"data/steny.dxf", 1256},  // 628 quadrilateral tiles
    };
    for (const ModelCase& model : models) {
        Report report = assimpInfo(model.path);
        EXPECT_EQ(report.status, 0) << model.path << "\n" << report.text;
        EXPECT_EQ(facesIn(report.text), model.triangles) << model.path << "\n" << report.text;
    }
}

TEST(IndependentReader, OpensTheTeapotWithAllItsTriangles) {
    if (!assimpOnPath()) GTEST_SKIP() << "assimp is not installed";
    TestPlatform platform;
    platform.makeOffscreenContext(64, 64);
    Model3ds teapot("data/teapot.3ds");
    loadFailed = 0;
    ASSERT_EQ(teapot.objectCount, 1);
    Report report = assimpInfo("data/teapot.3ds");
    EXPECT_EQ(report.status, 0) << report.text;
    EXPECT_EQ(facesIn(report.text), teapot.objects[0].faceCount) << report.text;
}

}  // namespace
