// The two pipelines draw the same picture: each case of the scene drawn once with the
// fixed-function pipeline and once with the shaders, each from a fresh scene in the same
// state, and the two pictures compared. The shaders cut at the light and at the image's rim
// per pixel and add every image in one pass rounded once, where the fixed-function pipeline
// rounds each pass to the colour buffer's steps, so a few pixels at edges differ by more.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "core/data_folder.h"
#include "core/input_state.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

// The folder of the test's own files, made for the suite and removed after it.
std::filesystem::path fixtureFolder;

// A user's OBJ of two squares side by side, facing the viewer: the first in a texture of a red
// and a blue half, the second in a green material without one. The face without a texture
// comes after the one with it, so that a drawing which leaves the last texture bound under it
// shows that texture.
std::string partsObj() {
    std::vector<std::uint8_t> halves;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            halves.insert(halves.end(), x < 4 ? std::initializer_list<std::uint8_t>{200, 40, 40}
                                              : std::initializer_list<std::uint8_t>{40, 40, 200});
    const std::filesystem::path folder = fixtureFolder;
    writeFileBytes((folder / "halves.bmp").string(), encodeBmp24(8, 8, halves));
    writeFileText((folder / "parts.mtl").string(),
                  "newmtl halves\nKd 1 1 1\nmap_Kd halves.bmp\nnewmtl green\nKd 0.2 0.8 0.2\n");
    std::string obj = "mtllib parts.mtl\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    for (int square = 0; square < 2; ++square) {
        const int left = 3 * square - 3;
        for (int corner = 0; corner < 4; ++corner)
            obj += "v " + std::to_string(left + (corner == 1 || corner == 2 ? 2 : 0)) + " " +
                   std::to_string(corner >= 2 ? 1 : -1) + " 0\n";
    }
    obj += "usemtl halves\nf 1/1 2/2 3/3 4/4\nusemtl green\nf 5 6 7 8\n";
    const std::string path = (folder / "parts.obj").string();
    writeFileText(path, obj);
    return path;
}

// How far the two pictures may part: the mean difference of a channel, and the share of
// pixels where some channel differs by more than `farOff` levels.
constexpr double largestMeanDifference = 3.0;
constexpr int farOff = 24;
constexpr double largestShareFarOff = 0.01;

struct Comparison {
    double meanDifference[3] = {};
    double shareFarOff = 0.0;
};

Comparison compare(const Picture& a, const Picture& b) {
    Comparison c;
    long long sums[3] = {};
    long long far = 0;
    const std::size_t pixels = std::size_t(a.width) * a.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        int largest = 0;
        for (int k = 0; k < 3; ++k) {
            const int d = std::abs(int(a.rgb[3 * i + k]) - int(b.rgb[3 * i + k]));
            sums[k] += d;
            largest = std::max(largest, d);
        }
        if (largest > farOff) ++far;
    }
    for (int k = 0; k < 3; ++k) c.meanDifference[k] = double(sums[k]) / double(pixels);
    c.shareFarOff = double(far) / double(pixels);
    return c;
}

struct PipelineCase {
    const char* name;
    int model = ringModel;
    // Set on the built scene before its frames: toggles, projectors, a model of the user's.
    std::function<void(Scene&)> setUp = [](Scene&) {};
    int frames = 2;  // 1: the scene's first frame, still lit from loading
    // The user's own model, where the case shows one: its path.
    std::function<std::string()> userModel = {};
};

std::string icosahedron() {
    return dataPath("Icosahedron_20.dxf");
}

// A projector more, from `from` looking down the z axis as the first view does.
void addProjectorFrom(Scene& scene, Vector3 from) {
    const Camera viewer = *scene.camera;
    scene.camera->position = from;
    scene.camera->apply();
    scene.addProjector();
    *scene.camera = viewer;
}

void addProjectors(Scene& scene, int count) {
    const Vector3 places[] = {{-3.0f, 0.5f, 12.0f}, {3.0f, -0.5f, 12.0f}, {0.0f, 2.0f, 11.0f}};
    for (int i = 0; i < count; ++i) addProjectorFrom(scene, places[i]);
}

const PipelineCase cases[] = {
    {"room alone", noModel},
    {"ring", ringModel},
    {"sphere", sphereModel},
    {"teapot", teapotModel},
    {"cross", firstSolidModel},
    {"tetrahedron", firstSolidModel + 1},
    {"cube", firstSolidModel + 2},
    {"octahedron", firstSolidModel + 3},
    {"icosahedron", firstSolidModel + 4},
    {"user's model", userModelIndex, [](Scene&) {}, 2, icosahedron},
    {"two projectors", ringModel, [](Scene& s) { addProjectors(s, 1); }},
    {"three projectors", teapotModel, [](Scene& s) { addProjectors(s, 2); }},
    {"four projectors", ringModel, [](Scene& s) { addProjectors(s, 3); }},
    {"four projectors, room alone", noModel, [](Scene& s) { addProjectors(s, 3); }},
    {"four projectors, user's model", userModelIndex, [](Scene& s) { addProjectors(s, 3); }, 2,
     icosahedron},
    {"shadow off (T)", teapotModel, [](Scene& s) { s.shadowOn = false; }},
    {"frustum shown (V)", ringModel, [](Scene& s) { s.frustumShown = true; }},
    {"wireframe (P)", ringModel, [](Scene& s) { s.wireframe = true; }},
    {"wireframe, teapot, two projectors", teapotModel,
     [](Scene& s) {
         s.wireframe = true;
         addProjectors(s, 1);
     }},
    {"lighting (L)", ringModel, [](Scene& s) { s.lightingOn = true; }},
    {"lighting, teapot", teapotModel, [](Scene& s) { s.lightingOn = true; }},
    {"lighting, cube", firstSolidModel + 2, [](Scene& s) { s.lightingOn = true; }},
    {"lighting, teapot, three projectors", teapotModel,
     [](Scene& s) {
         s.lightingOn = true;
         addProjectors(s, 2);
     }},
    {"lighting, user's model", userModelIndex, [](Scene& s) { s.lightingOn = true; }, 2,
     icosahedron},
    {"user's OBJ, plain after textured", userModelIndex, [](Scene&) {}, 2, partsObj},
    {"the same, lit", userModelIndex, [](Scene& s) { s.lightingOn = true; }, 2, partsObj},
    {"the same in wireframe", userModelIndex, [](Scene& s) { s.wireframe = true; }, 2, partsObj},
    {"first frame", ringModel, [](Scene&) {}, 1},
    {"light's view inset (I)", ringModel, [](Scene&) { lasting.lightViewShown = true; }},
    {"shadow from the back buffer", teapotModel, [](Scene& s) { s.useBackBufferForShadow(); }},
};

class PipelineComparisonTest : public ::testing::TestWithParam<PipelineCase> {
  protected:
    static void SetUpTestSuite() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumevra-pipelines-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        fixtureFolder = pattern;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(fixtureFolder); }
    void TearDown() override {
        scene.reset();
        resetProcessState();
    }

    Picture draw(const PipelineCase& c, bool shaders) {
        scene.reset();
        resetProcessState();
        platform.makeOffscreenContext(screenWidth, screenHeight);
        lasting.shadersWanted = shaders;
        lasting.rotationSpeed = {0.0f, 0.0f, 0.0f};
        lasting.rotationAngle = {30.0f, 30.0f, 0.0f};
        lasting.modelIndex = c.model;
        if (c.userModel) lasting.userFiles.model = c.userModel();
        scene = std::make_unique<Scene>();
        if (loadFailed) return {};
        c.setUp(*scene);
        for (int i = 0; i < c.frames; ++i) {
            platform.counterValue += platform.frequency / 100;
            scene->runFrame();
        }
        return Picture::read(screenWidth, screenHeight);
    }

    TestPlatform platform;
    std::unique_ptr<Scene> scene;
};

TEST_P(PipelineComparisonTest, BothPipelinesDrawTheSamePicture) {
    const PipelineCase& c = GetParam();
    const Picture fixed = draw(c, false);
    ASSERT_EQ(loadFailed, 0);
    ASSERT_EQ(scene->pipeline, Pipeline::fixedFunction);
    const Picture shaded = draw(c, true);
    ASSERT_EQ(loadFailed, 0);
    ASSERT_EQ(scene->pipeline, Pipeline::shaders) << "the shaders did not build";

    const Comparison d = compare(fixed, shaded);
    for (int k = 0; k < 3; ++k)
        EXPECT_LE(d.meanDifference[k], largestMeanDifference) << "channel " << k;
    EXPECT_LE(d.shareFarOff, largestShareFarOff);
    std::printf("%-36s mean %.2f %.2f %.2f, off by more than %d: %.3f%%\n", c.name,
                d.meanDifference[0], d.meanDifference[1], d.meanDifference[2], farOff,
                100.0 * d.shareFarOff);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, PipelineComparisonTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<PipelineCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
