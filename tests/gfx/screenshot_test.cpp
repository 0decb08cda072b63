// Screenshots in a working directory of their own: the first free name, the exact size and
// top-row-first order of the configured picture, and no file when the write fails.
#include "gfx/screenshot.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings.h"
#include "tests/app/work_directory.h"
#include "tests/support/core_state.h"
#include "tests/support/test_platform.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::string nameOf(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "screen%02d.raw", number);
    return name;
}

Bytes readFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Every pixel of its own colour: red from x, green from y.
Bytes patternBottomUp(int width, int height) {
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(x * 37 % 256));
            pixels.push_back(static_cast<std::uint8_t>(y * 61 % 256));
            pixels.push_back(7);
        }
    }
    return pixels;
}

Bytes rowsReversed(const Bytes& pixels, int width, int height) {
    Bytes reversed;
    size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int row = height - 1; row >= 0; --row) {
        auto start = pixels.begin() + static_cast<long>(row * rowBytes);
        reversed.insert(reversed.end(), start, start + static_cast<long>(rowBytes));
    }
    return reversed;
}

void drawPixels(const Bytes& pixels, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glFinish();
}

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override { resetCoreState(); }

    // A frame of the configured size with the pattern drawn into it.
    Bytes drawFrame(int width, int height) {
        settings.width = width;
        settings.height = height;
        p.makeOffscreenContext(width, height);
        Bytes pixels = patternBottomUp(width, height);
        drawPixels(pixels, width, height);
        return pixels;
    }

    WorkDirectory directory;
    TestPlatform p;
};

TEST_F(ScreenshotTest, FileHoldsTheFrameTopRowFirstAtItsExactSize) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{5, 3}, Size{1366, 2}, Size{7, 1}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        fs::remove(nameOf(0));
        Bytes pixels = drawFrame(size.width, size.height);

        saveScreenshot();

        Bytes file = readFile(nameOf(0));
        EXPECT_EQ(file.size(), static_cast<size_t>(3 * size.width * size.height));
        EXPECT_EQ(file, rowsReversed(pixels, size.width, size.height));
    }
}

TEST_F(ScreenshotTest, CallersPackAlignmentIsRestored) {
    Bytes pixels = drawFrame(5, 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);

    saveScreenshot();

    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(readFile(nameOf(0)), rowsReversed(pixels, 5, 3));
}

struct NameCase {
    const char* name;
    std::vector<int> present;
    int expected;
};

std::vector<int> allNumbers() {
    std::vector<int> numbers;
    for (int number = 0; number <= 98; ++number) numbers.push_back(number);
    return numbers;
}

TEST_F(ScreenshotTest, NameIsTheFirstFreeOne) {
    const std::vector<NameCase> cases = {
        {"empty directory", {}, 0},
        {"after the first", {0}, 1},
        {"first gap is filled", {0, 2}, 1},
        {"gap at the start", {1, 2, 3}, 0},
        {"all present: the last is overwritten", allNumbers(), 98},
    };
    drawFrame(4, 2);
    for (const NameCase& nameCase : cases) {
        SCOPED_TRACE(nameCase.name);
        for (const auto& entry : fs::directory_iterator(directory.path)) {
            if (entry.is_regular_file()) fs::remove(entry.path());
        }
        for (int number : nameCase.present) directory.write(nameOf(number), "old");

        saveScreenshot();

        EXPECT_EQ(readFile(nameOf(nameCase.expected)).size(), 3u * 4 * 2);
        for (int number : nameCase.present) {
            if (number != nameCase.expected) {
                EXPECT_EQ(readFile(nameOf(number)).size(), 3u);
            }
        }
        EXPECT_FALSE(fs::exists(nameOf(99)));
    }
}

TEST_F(ScreenshotTest, ClientSmallerThanConfiguredStillGivesTheConfiguredSize) {
    drawFrame(8, 4);
    settings.width = 16;
    settings.height = 10;

    saveScreenshot();

    EXPECT_EQ(readFile(nameOf(0)).size(), 3u * 16 * 10);
}

TEST_F(ScreenshotTest, WriteThatFailsLeavesNoFile) {
    drawFrame(64, 64);
    for (int number = 0; number < 98; ++number) directory.write(nameOf(number), "old");
    fs::create_symlink("/dev/full", nameOf(98));  // opens, but every write fails

    saveScreenshot();

    EXPECT_FALSE(fs::exists(fs::symlink_status(nameOf(98))));
    EXPECT_EQ(readFile(nameOf(97)).size(), 3u);
}

TEST_F(ScreenshotTest, SizeThatIsNotPositiveWritesNothing) {
    drawFrame(4, 2);
    for (int width : {-4, 4}) {
        settings.width = width;
        settings.height = -width;

        saveScreenshot();
    }

    EXPECT_FALSE(fs::exists(nameOf(0)));
}

}  // namespace
