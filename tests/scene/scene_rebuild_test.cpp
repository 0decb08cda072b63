// F1 a hundred times, through the program's own loop, each rebuild on a new context as on the
// real platform: every texture and display list the scene made (font, DXF layers, projector
// images, the shadow's textures) is gone before its context is released, the scene starts
// afresh while the model values carry over, and, in a second run under LeakSanitizer, no
// memory is lost.
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/virtual_keys.h"
#include "tests/scene/scene_fixture.h"

extern char** environ;

namespace {

constexpr int rebuilds = 100;
constexpr int glyphLists = 256;
constexpr const char* childVariable = "LUMEVRA_SCENE_LEAK_CHILD";
constexpr int childSeconds = 300;  // the run takes seconds; a hung one must not hang the suite

// Records the GL names of each scene at its first frame, and at the release of each context
// tests that none of them is still a texture or a list.
class RebuildPlatform : public TestPlatform {
  public:
    bool releaseContext() override {
        if (contextCurrent && recorded) {
            for (GLuint texture : textures) stillAlive += glIsTexture(texture) == GL_TRUE;
            for (int i = 0; i < glyphLists; ++i) stillAlive += glIsList(listBase + i) == GL_TRUE;
            ++checkedContexts;
            recorded = false;
        }
        return TestPlatform::releaseContext();
    }

    void record(const Scene& scene) {
        textures = {scene.font->texture, scene.projector().glassTexture, scene.spotTexture,
                    scene.projector().shadowTexture, scene.darkTexture};
        for (const auto& solid : scene.solids) addLayerTextures(*solid);
        addLayerTextures(*scene.walls);
        listBase = scene.font->listBase;
        for (GLuint texture : textures) missingAtStart += glIsTexture(texture) != GL_TRUE;
        missingAtStart += glIsList(listBase) != GL_TRUE;
        recorded = true;
    }

    std::vector<GLuint> textures;
    GLuint listBase = 0;
    bool recorded = false;
    int stillAlive = 0;
    int missingAtStart = 0;
    int checkedContexts = 0;

  private:
    void addLayerTextures(const DxfModel& model) {
        for (const DxfLayer& layer : model.layers) {
            if (layer.flag) textures.push_back(layer.texture);
        }
    }
};

PlatformEvent keyDown(int key) {
    PlatformEvent event;
    event.kind = EventKind::keyDown;
    event.key = key;
    return event;
}

// Runs the program with F1 pressed in every second frame until it was rebuilt `rebuilds`
// times, then Esc. At each scene's first frame the test changes what a rebuild should reset,
// and the projector's glass distance, which a rebuild keeps.
struct RebuildRun {
    RebuildPlatform platform;
    int scenes = 0;
    int freshScenes = 0;     // scenes that started with the start-up toggles and camera
    int keptProjectors = 0;  // scenes whose projector is the last one's (the start one at first)
    int exitCode = -1;
    int texturesPerScene = 0;

    void run() {
        resetProcessState();
        DataCopy directory;
        std::ofstream(directory.path / "data" / "init.txt") << "fullscreen = n\n";
        lasting.rotationSpeed = {5.0f, 0.0f, 0.0f};
        lasting.modelIndex = 6;
        platform.onSwap = [this] { afterFrame(); };
        exitCode = runProgram();
        resetProcessState();
    }

    void afterFrame() {
        Scene& scene = *currentScene;
        if (!platform.recorded) {
            platform.record(scene);
            texturesPerScene = static_cast<int>(platform.textures.size());
            ++scenes;
            freshScenes +=
                !scene.lightingOn && !scene.wireframe && scene.camera->position.z == 14.0f;
            keptProjectors += scene.projector().glassDistance == (scenes == 1 ? 8.0f : 3.0f);
            scene.projector().glassDistance = 3.0f;
            scene.lightingOn = true;
            scene.wireframe = true;
            return;
        }
        platform.events.push_back(keyDown(scenes > rebuilds ? VK_ESCAPE : VK_F1));
    }
};

TEST(SceneRebuild, AHundredF1RebuildsReleaseEverythingBeforeTheContextGoes) {
    RebuildRun run;
    run.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.platform.boxes.empty());
    EXPECT_EQ(run.scenes, rebuilds + 1);
    EXPECT_EQ(run.freshScenes, rebuilds + 1);
    EXPECT_EQ(run.keptProjectors, rebuilds + 1);
    EXPECT_EQ(run.platform.contextsCreated, rebuilds + 1);
    EXPECT_EQ(run.platform.checkedContexts, rebuilds + 1);
    // Font sheet, two projector images, the shadow's two textures and the nine layer textures
    // of the six DXF models.
    EXPECT_EQ(run.texturesPerScene, 14);
    EXPECT_EQ(run.platform.missingAtStart, 0);
    EXPECT_EQ(run.platform.stillAlive, 0);
    EXPECT_EQ(lasting.modelIndex, 0);  // reset afterwards; during the run it carried over:
}

TEST(SceneRebuild, TheModelChoiceAndRotationCarryOverARebuild) {
    RebuildPlatform platform;
    resetProcessState();
    DataCopy directory;
    std::ofstream(directory.path / "data" / "init.txt") << "fullscreen = n\n";
    lasting.modelIndex = 6;
    lasting.rotationSpeed = {0.0f, 0.0f, 7.0f};
    lasting.rotationAngle = {1.0f, 2.0f, 3.0f};
    int frames = 0;
    platform.onSwap = [&] {
        ++frames;
        platform.events.push_back(keyDown(frames == 1 ? VK_F1 : VK_ESCAPE));
    };
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(lasting.modelIndex, 6);
    EXPECT_FLOAT_EQ(lasting.rotationSpeed.z, 7.0f);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.x, 1.0f);
    EXPECT_GT(lasting.rotationAngle.z, 3.0f);
    resetProcessState();
}

// LeakSanitizer's own check, present when the runtime was preloaded into this process.
using LeakCheck = int (*)();

LeakCheck leakSanitizer() {
    return reinterpret_cast<LeakCheck>(dlsym(RTLD_DEFAULT, "__lsan_do_recoverable_leak_check"));
}

// The parent starts this program again with LeakSanitizer preloaded and only this test
// selected; the child makes the hundred rebuilds and asks the sanitizer for lost memory.
TEST(SceneRebuild, AHundredRebuildsLoseNoMemory) {
    if (std::getenv(childVariable)) {
        LeakCheck check = leakSanitizer();
        ASSERT_NE(check, nullptr) << "LeakSanitizer is not loaded";
        RebuildRun run;
        run.run();
        EXPECT_EQ(run.scenes, rebuilds + 1);
        EXPECT_EQ(check(), 0) << "memory was lost (see the report above)";
        return;
    }

    // A program built with AddressSanitizer has LeakSanitizer already, and its settings (the
    // suppressions of the system's libraries) carry over; the plain build preloads it.
    bool preload = leakSanitizer() == nullptr;
    std::string leakOptions = "LSAN_OPTIONS=leak_check_at_exit=0";
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("LSAN_OPTIONS=", 0) == 0) {
            if (!preload) leakOptions = entry + ":leak_check_at_exit=0";
        } else if (!preload || entry.rfind("LD_PRELOAD=", 0) != 0) {
            environment.push_back(entry);
        }
    }
    if (preload) environment.push_back("LD_PRELOAD=liblsan.so.0");
    environment.push_back(std::string(childVariable) + "=1");
    environment.push_back(leakOptions);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=SceneRebuild.AHundredRebuildsLoseNoMemory";
    char program[] = "/proc/self/exe";
    char* argv[] = {program, filter.data(), nullptr};

    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    pid_t ended = 0;
    for (int tenths = 0; tenths < childSeconds * 10 && ended == 0; ++tenths) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) usleep(100000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the run under LeakSanitizer did not end within " << childSeconds << " s";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
