// The base of the model tests: the load-failure flag clear before and after, an offscreen
// context of `width` x `height` pixels, and a fresh working directory (with an empty data/)
// for the files a test writes. Drawing still pending is finished before the context goes, which
// this Mesa needs.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>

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

    TestPlatform platform;
    TemporaryDirectory directory;
    const int width;
    const int height;
};
