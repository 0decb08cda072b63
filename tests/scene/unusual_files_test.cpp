// Fuzz-style: every entry point that takes a path is fed every kind of file that is not an
// ordinary one (a FIFO without a writer, links to endless devices, a folder, a sparse file of
// 2 GB, a symlink loop, a dangling link), under each name a reader goes by. Each call must come
// back at once, refuse the file and leave nothing loaded. An alarm ends the test instead of
// letting a blocked open hang it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "core/data_folder.h"
#include "core/load_failed.h"
#include "gfx/texture_loader.h"
#include "models/model_file.h"
#include "scene/user_file_loading.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned alarmSeconds = 60;  // only a hang comes near it

class SpecialFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        alarm(alarmSeconds);
        resetProcessState();
        platform.makeOffscreenContext(64, 64);
        fs::create_directory("data");
        setDataFolder("data");
    }
    void TearDown() override {
        resetProcessState();
        alarm(0);
    }

    // Every special kind under every name the readers tell files apart by.
    std::vector<std::string> makeSpecialFiles() {
        std::vector<std::string> paths;
        for (const char* extension : {"", ".obj", ".3ds", ".dxf", ".png", ".jpg", ".bmp"}) {
            auto named = [&](const std::string& kind) {
                paths.push_back("data/" + kind + extension);
                return paths.back();
            };
            EXPECT_EQ(mkfifo(named("fifo").c_str(), 0600), 0);
            fs::create_symlink("/dev/zero", named("zero"));
            fs::create_symlink("/dev/urandom", named("random"));
            fs::create_directory(named("folder"));
            std::string sparse = named("sparse");
            { std::ofstream file(sparse); }
            fs::resize_file(sparse, std::uintmax_t{2} << 30);
            std::string loop = named("loop");
            fs::create_symlink(fs::path(loop).filename(), loop);
            fs::create_symlink("nowhere", named("dangling"));
        }
        return paths;
    }

    TemporaryDirectory directory{"lumevra-special-"};
    TestPlatform platform;
};

TEST_F(SpecialFiles, EveryPathTakingEntryPointRefusesThemAtOnce) {
    for (const std::string& path : makeSpecialFiles()) {
        SCOPED_TRACE(path);
        std::string name = path.substr(std::string("data/").size());
        UserFile file = openUserFile(path);
        EXPECT_FALSE(file.contents.read());
        EXPECT_EQ(loadUserModel(file), nullptr);
        GLuint slide = 0;
        EXPECT_FALSE(loadUserSlide(file, slide));
        EXPECT_EQ(slide, 0u);
        GLuint texture = 0;
        EXPECT_EQ(loadTexture(name.c_str(), &texture), 0);
        EXPECT_EQ(loadModelTexture(name.c_str(), &texture), 0);
        EXPECT_EQ(texture, 0u);
        EXPECT_EQ(readBmpImage(path.c_str()), nullptr);
        EXPECT_EQ(readPngImage(path.c_str()), nullptr);
        EXPECT_EQ(readJpegImage(path.c_str()), nullptr);
        DxfModel dxf(path.c_str());
        EXPECT_TRUE(std::none_of(dxf.layers.begin(), dxf.layers.end(),
                                 [](const DxfLayer& layer) { return layer.faceCount > 0; }));
        EXPECT_TRUE(Model3ds(path.c_str()).objects.empty());
        EXPECT_TRUE(ObjModel(path.c_str()).parts.empty());
        loadFailed = 0;
    }
}

TEST_F(SpecialFiles, ASettingsFileThatIsNoneKeepsTheBuiltInSettingsAndAsks) {
    for (const std::string& path : makeSpecialFiles()) {
        if (fs::path(path).extension() != "") continue;
        SCOPED_TRACE(path);
        fs::rename(path, "data/init.txt");
        settings = Settings{};
        EXPECT_TRUE(readSettings());
        EXPECT_EQ(settings.width, 800);
        fs::remove_all("data/init.txt");
    }
}

}  // namespace
