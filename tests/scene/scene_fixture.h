// Shared by the scene's tests: the process-wide records back to their start values, a Scene
// built from the shipped data on an 800 x 600 offscreen context, frames with a scripted clock,
// whole pictures read back, small textures made in place of the projected image, and
// temporary working directories holding a copy of data/ without one file.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "scene/light_view_inset.h"
#include "scene/model_state.h"
#include "scene/scene.h"
#include "tests/app/shell_state.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"

inline constexpr int screenWidth = 800;
inline constexpr int screenHeight = 600;

// The shell's records and everything that outlives a scene, as in a fresh process, but for
// the pipeline: the scene's tests draw with the fixed-function pipeline, as they did before
// the shaders came, and pipeline_comparison_test shows that the shaders draw the same.
inline void resetProcessState() {
    resetShellState();
    lasting.shadersWanted = false;
}

// A whole picture of the current context, origin at the bottom left.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    static Picture read(int width, int height) {
        Picture p{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, p.rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return p;
    }
    Rgb at(int x, int y) const {
        const std::uint8_t* c = &rgb[(std::size_t(y) * width + x) * 3];
        return {c[0], c[1], c[2]};
    }
    int brightness(int x, int y) const {
        Rgb c = at(x, y);
        return c[0] + c[1] + c[2];
    }
};

// The pixels where two pictures differ by more than `tolerance` in some channel: their
// number and bounding box.
struct Difference {
    int count = 0;
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (bottom + top) / 2.0; }
};

inline Difference difference(const Picture& a, const Picture& b, int tolerance = 2) {
    Difference d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!differs(a.at(x, y), b.at(x, y), tolerance)) continue;
            ++d.count;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.bottom = std::min(d.bottom, y);
            d.top = std::max(d.top, y);
        }
    }
    return d;
}

// A texture of `size` x `size` texels coloured by `texel`(x, y), sampled like the projector
// images with edge clamping (linear, no border colour), for use in place of the scene's.
inline GLuint makeTexture(int size, const std::function<Rgb(int, int)>& texel) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int c : texel(x, y)) pixels.push_back(static_cast<std::uint8_t>(c));
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return name;
}

inline GLuint plainTexture(Rgb colour) {
    return makeTexture(1, [&](int, int) { return colour; });
}

// One level of a texture as GL holds it: side x side texels of 3 bytes, bottom row first.
struct TextureLevel {
    int side = 0;
    std::vector<std::uint8_t> rgb;

    static TextureLevel read(GLuint texture, int level = 0) {
        TextureLevel t;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &t.side);
        t.rgb.resize(std::size_t(t.side) * t.side * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, t.rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return t;
    }
    Rgb at(int x, int y) const {
        const std::uint8_t* c = &rgb[(std::size_t(y) * side + x) * 3];
        return {c[0], c[1], c[2]};
    }
};

// The middle texel of level 0: a slide's outermost ring of texels is black at every level.
inline Rgb middleTexel(GLuint texture) {
    TextureLevel level = TextureLevel::read(texture);
    return level.at(level.side / 2, level.side / 2);
}

// A BMP file of one colour, side x side pixels.
inline std::vector<std::uint8_t> solidBmp(int side, std::uint8_t r, std::uint8_t g,
                                          std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < side * side; ++i) rgb.insert(rgb.end(), {r, g, b});
    return encodeBmp24(side, side, rgb);
}

// The whole scene showing a model of the user's own (or none) under a slide of the user's (or
// the stained glass), built afresh for each picture from a working directory that holds the
// test's files, the shipped data named by its absolute path.
class UserModelSceneTest : public ::testing::Test {
  protected:
    explicit UserModelSceneTest(const char* directoryPrefix) : directory(directoryPrefix) {}
    void TearDown() override {
        scene.reset();
        resetProcessState();
    }

    // How the model is shown: its turn, fixed (speed 0) or turning as at start, whether it
    // casts its shadow, and the keys tapped in the first of the three frames.
    struct Showing {
        Vector3 angle = {30.0f, 0.0f, 0.0f};
        Vector3 speed = {0.0f, 45.0f, 0.0f};
        bool shadow = false;
        std::vector<int> keys;
    };

    // The picture after three frames with `model` shown (none when empty) under `slide`.
    Picture show(const std::string& model, const std::string& slide, const Showing& showing) {
        scene.reset();
        resetProcessState();
        setDataFolder((directory.previous / "data").string());
        platform.makeOffscreenContext(screenWidth, screenHeight);
        lasting.userFiles.model = model;
        lasting.userFiles.slide = slide;
        lasting.modelIndex = model.empty() ? noModel : userModelIndex;
        lasting.rotationSpeed = showing.speed;
        lasting.rotationAngle = showing.angle;
        scene = std::make_unique<Scene>();
        if (loadFailed) return {};
        scene->shadowOn = showing.shadow;
        for (int key : showing.keys) inputState.keys[key] = 1;
        for (int i = 0; i < 3; ++i) {
            platform.counterValue += platform.frequency / 100;
            scene->runFrame();
        }
        return Picture::read(screenWidth, screenHeight);
    }

    TemporaryDirectory directory;
    TestPlatform platform;
    std::unique_ptr<Scene> scene;
};

// A scene each test builds itself once its files are in place, on an 800 x 600 context.
class SceneOnDemandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        platform.makeOffscreenContext(screenWidth, screenHeight);
    }
    void TearDown() override {
        scene.reset();
        resetProcessState();
    }
    void build() {
        scene = std::make_unique<Scene>();
        ASSERT_EQ(loadFailed, 0);
    }
    void frame() {
        platform.counterValue += platform.frequency / 100;
        scene->runFrame();
    }
    Picture picture() const { return Picture::read(screenWidth, screenHeight); }

    TestPlatform platform;
    std::unique_ptr<Scene> scene;
};

// A scene built from the shipped data, as the window code builds it, on its own context.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        platform.makeOffscreenContext(screenWidth, screenHeight);
        scene = std::make_unique<Scene>();
        ASSERT_EQ(loadFailed, 0) << "the shipped data did not load";
    }
    void TearDown() override {
        scene.reset();
        resetProcessState();
    }

    // One frame of `seconds`, as the frame timer will measure it.
    void frame(double seconds = 0.01) {
        platform.counterValue += static_cast<std::int64_t>(seconds * platform.frequency);
        scene->runFrame();
    }
    // Runs the first frame, which is still lit from loading the teapot, and a second one.
    void settle() {
        frame();
        frame();
    }
    Picture picture() const { return Picture::read(screenWidth, screenHeight); }

    // Keeps the model still, so that consecutive frames differ only by what a test changes.
    void freezeModel(Vector3 angle = {30.0f, 30.0f, 0.0f}) {
        lasting.rotationSpeed = {0.0f, 0.0f, 0.0f};
        lasting.rotationAngle = angle;
    }
    // A pane and a sprite of no area: the projected image alone shows where they were.
    void hidePaneAndSprite() {
        scene->projector().glassCorners.fill(Vector3{});
        scene->projector().spotCorners.fill(Vector3{});
    }

    TestPlatform platform;
    std::unique_ptr<Scene> scene;
};

// A temporary working directory with a copy of the repository's data/, entered for the life of
// the object; `without` names a file of data/ left out of the copy.
class DataCopy : public TemporaryDirectory {
  public:
    explicit DataCopy(const std::string& without = "") : TemporaryDirectory("lumevra-scene-") {
        namespace fs = std::filesystem;
        fs::copy(previous / "data", path / "data");
        if (!without.empty()) fs::remove(path / "data" / without);
    }
};
