// The base of the model tests: the load-failure flag clear before and after, an offscreen
// context of `width` x `height` pixels, and a fresh working directory (with an empty data/)
// for the files a test writes. Drawing still pending is finished before the context goes, which
// this Mesa needs.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/load_failed.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"

class ModelTest : public ::testing::Test {
  protected:
    explicit ModelTest(const char* directoryPrefix, int width = 64, int height = 0)
        : directory(directoryPrefix), width(width), height(height > 0 ? height : width) {}

    void SetUp() override {
        loadFailed = 0;
        platform.makeOffscreenContext(width, height);
        std::filesystem::create_directory("data");
    }
    void TearDown() override {
        glFinish();
        loadFailed = 0;
    }

    // The buffer's pixels after `draw`, lit by GL_LIGHT0 with the back faces culled, so that a
    // triangle turned the other way is missing.
    std::vector<Rgb> litPixels(const std::function<void()>& draw) {
        glEnable(GL_CULL_FACE);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        draw();
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glFinish();
        std::vector<Rgb> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(platform.pixel(x, y));
        return pixels;
    }

    // How many corners a draw by index works out: the distinct numbers it draws by.
    static std::size_t distinctNumbers(std::vector<GLuint> numbers) {
        std::sort(numbers.begin(), numbers.end());
        return static_cast<std::size_t>(std::unique(numbers.begin(), numbers.end()) -
                                        numbers.begin());
    }

    static std::size_t differingPixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
        return count + std::max(a.size(), b.size()) - std::min(a.size(), b.size());
    }

    TestPlatform platform;
    TemporaryDirectory directory;
    const int width;
    const int height;
};
