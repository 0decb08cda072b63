// Which pipeline draws, on the scene: the shaders where they are wanted and build, the
// fixed-function pipeline otherwise; G switches and names the pipeline on standard error and
// on the HUD for a few seconds; F5 reads the files again, keeping the last good program over a
// broken one, and reaches the shaders once a broken start's files are mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_folder.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int keyF5 = VK_F1 + 4;

// Bright pixels in the HUD's third row, where a passing notice stands with one projector.
int noticePixels(const Picture& p) {
    int bright = 0;
    for (int y = 552; y < 568; ++y)
        for (int x = 0; x < 400; ++x) bright += p.brightness(x, y) >= 720;
    return bright;
}

class PipelineChoiceTest : public SceneOnDemandTest {
  protected:
    void SetUp() override {
        SceneOnDemandTest::SetUp();
        // The copy of data/ holds its files alone, not those of its folders.
        fs::copy(data.previous / "data" / "shaders", data.path / "data" / "shaders",
                 fs::copy_options::recursive);
        setDataFolder((data.path / "data").string());
        lasting.shadersWanted = true;
        lasting.modelIndex = noModel;
        lasting.rotationSpeed = {0.0f, 0.0f, 0.0f};
    }
    // A frame with `key` tapped; what it wrote on standard error.
    std::string tap(int key) {
        ::testing::internal::CaptureStderr();
        inputState.keys[key] = 1;
        frame();
        return ::testing::internal::GetCapturedStderr();
    }
    std::string built() {
        ::testing::internal::CaptureStderr();
        build();
        return ::testing::internal::GetCapturedStderr();
    }
    void breakLine(int line) {
        const fs::path file = data.path / "data" / "shaders" / "projection.frag";
        std::ifstream in(file);
        std::string text, each;
        for (int n = 1; std::getline(in, each); ++n)
            text += (n == line ? "broken here;" : each) + "\n";
        in.close();
        std::ofstream(file) << text;
    }
    void mend() {
        fs::copy_file(data.previous / "data" / "shaders" / "projection.frag",
                      data.path / "data" / "shaders" / "projection.frag",
                      fs::copy_options::overwrite_existing);
    }

    DataCopy data;
};

TEST_F(PipelineChoiceTest, TheShadersDrawWhereTheyBuildAndTheLineNamesThem) {
    EXPECT_EQ(built(), "lumevra: pipeline: shaders (GLSL 1.20)\n");
    EXPECT_EQ(scene->pipeline, Pipeline::shaders);
    frame();
    EXPECT_EQ(noticePixels(picture()), 0);
}

// Asked for at start, the fixed-function pipeline draws and the shaders wait for G to build.
TEST_F(PipelineChoiceTest, FixedFunctionIsUsedWhenAskedForAndGBuildsTheShaders) {
    lasting.shadersWanted = false;
    EXPECT_EQ(built(), "lumevra: pipeline: fixed function (OpenGL 1.1)\n");
    EXPECT_EQ(scene->pipeline, Pipeline::fixedFunction);
    EXPECT_FALSE(scene->shaders->tried());
    EXPECT_EQ(tap('G'), "lumevra: pipeline: shaders (GLSL 1.20)\n");
    EXPECT_EQ(scene->pipeline, Pipeline::shaders);
}

TEST_F(PipelineChoiceTest, GSwitchesNamesThePipelineAndTheHudShowsItForAFewSeconds) {
    built();
    EXPECT_EQ(tap('G'), "lumevra: pipeline: fixed function (OpenGL 1.1)\n");
    EXPECT_EQ(scene->pipeline, Pipeline::fixedFunction);
    EXPECT_EQ(scene->pipelineNotice, "pipeline: fixed function (OpenGL 1.1)");
    EXPECT_GT(noticePixels(picture()), 20);

    EXPECT_EQ(tap('G'), "lumevra: pipeline: shaders (GLSL 1.20)\n");
    EXPECT_EQ(scene->pipeline, Pipeline::shaders);
    EXPECT_EQ(scene->pipelineNotice, "pipeline: shaders (GLSL 1.20)");
    platform.millisecondValue += noticeShownMs + 1;
    frame();
    EXPECT_EQ(noticePixels(picture()), 0);
}

TEST_F(PipelineChoiceTest, ABrokenShaderAtStartLeavesFixedFunctionUntilF5FindsItMended) {
    breakLine(4);
    const std::string start = built();
    EXPECT_EQ(start.rfind("lumevra: data/shaders/projection.frag:4: error: ", 0), 0u) << start;
    EXPECT_NE(start.find("\nlumevra: pipeline: fixed function (OpenGL 1.1)\n"), std::string::npos)
        << start;
    EXPECT_EQ(scene->pipeline, Pipeline::fixedFunction);

    // G cannot reach shaders that do not build.
    tap('G');
    EXPECT_EQ(scene->pipeline, Pipeline::fixedFunction);
    tap('G');

    mend();
    const std::string reloaded = tap(keyF5);
    EXPECT_EQ(reloaded,
              "lumevra: shaders reloaded from data/shaders/\n"
              "lumevra: pipeline: shaders (GLSL 1.20)\n");
    EXPECT_EQ(scene->pipeline, Pipeline::shaders);
    EXPECT_EQ(scene->pipelineNotice, "pipeline: shaders (GLSL 1.20)");
}

TEST_F(PipelineChoiceTest, F5KeepsTheLastGoodProgramOverABrokenFile) {
    built();
    frame();  // the first frame, lit from loading
    frame();
    const Picture before = picture();
    const GLuint good = scene->shaders->program(1, 0, false);
    breakLine(10);
    const std::string reloaded = tap(keyF5);
    EXPECT_EQ(reloaded.rfind("lumevra: data/shaders/projection.frag:10: error: ", 0), 0u)
        << reloaded;
    EXPECT_EQ(reloaded.find("pipeline"), std::string::npos) << reloaded;
    EXPECT_EQ(scene->pipeline, Pipeline::shaders);
    EXPECT_EQ(scene->shaders->program(1, 0, false), good);
    EXPECT_EQ(scene->pipelineNotice.rfind("data/shaders/projection.frag:10: error: ", 0), 0u);
    EXPECT_GT(noticePixels(picture()), 20);
    platform.millisecondValue += noticeShownMs + 1;
    frame();
    EXPECT_EQ(difference(before, picture()).count, 0);
}

}  // namespace
