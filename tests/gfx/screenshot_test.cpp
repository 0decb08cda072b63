// Screenshots in a working directory of their own: the first free name, never a name taken by
// anything (a FIFO, a link, a folder), the exact size and top-row-first order of the client
// area, the PNG beside the raw file with the same pixels, and no file when a write fails.
#include "gfx/screenshot.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/work_directory.h"
#include "tests/support/core_state.h"
#include "tests/support/environment_variable.h"
#include "tests/support/test_platform.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The number is padded to two digits, so nameOf(7) gives "screen07.raw". That is 12 characters and
// the terminator, which fits the 16 bytes; snprintf would cut a longer name short instead of
// writing past the end.
std::string nameOf(int number, const char* extension = "raw") {
    char name[16];
    std::snprintf(name, sizeof name, "screen%02d.%s", number, extension);
    return name;
}

std::string pngOf(int number) {
    return nameOf(number, "png");
}

// A file that is missing or cannot be opened reads as no bytes, so a test that expects content
// fails on the comparison instead of throwing here.
Bytes readFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The PNG's pixels as 8-bit RGB rows, top row first, and its size; empty when it does not
// decode.
struct Decoded {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

// libpng's simplified reader works in two steps: the first call takes the size from the header,
// the second decodes into a buffer the caller has sized. A failure in either leaves the default
// result of 0 x 0 without pixels.
Decoded readPng(const std::string& name) {
    png_image image;
    // libpng requires the structure zeroed and its version set before the first call, which
    // otherwise refuses it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (!png_image_begin_read_from_file(&image, name.c_str())) return decoded;
    // The format has to be chosen before the buffer is sized, because PNG_IMAGE_SIZE counts the
    // channels from it: a 5 x 3 picture needs 5 * 3 * 3 = 45 bytes.
    image.format = PNG_FORMAT_RGB;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding, top row first, which is the layout of the raw
    // file, so the two can be compared byte for byte.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        decoded = {static_cast<int>(image.width), static_cast<int>(image.height), pixels};
    }
    png_image_free(&image);
    return decoded;
}

// Every pixel of its own colour: red from x, green from y.
Bytes patternBottomUp(int width, int height) {
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // 37 and 61 share no factor with 256, so red returns only after 256 columns and green
            // after 256 rows; column 7 gives 259 % 256 = 3. A row that is shifted or out of order
            // therefore shows up in a comparison.
            pixels.push_back(static_cast<std::uint8_t>(x * 37 % 256));
            pixels.push_back(static_cast<std::uint8_t>(y * 61 % 256));
            pixels.push_back(7);
        }
    }
    return pixels;
}

// Turns the bottom-first order in which GL takes pixels into the top-first order expected of the
// files. For 5 x 3 a row is 15 bytes and the copies start at offsets 30, 15 and 0.
Bytes rowsReversed(const Bytes& pixels, int width, int height) {
    Bytes reversed;
    size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int row = height - 1; row >= 0; --row) {
        auto start = pixels.begin() + static_cast<long>(row * rowBytes);
        reversed.insert(reversed.end(), start, start + static_cast<long>(rowBytes));
    }
    return reversed;
}

// With both matrices set to identity, (-1, -1) is the lower left corner of the viewport, so the
// first row of the data lands on the bottom row of the frame.
void drawPixels(const Bytes& pixels, int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-1.0f, -1.0f);
    // The rows carry no padding. At GL's default alignment of 4 a row of 5 pixels, 15 bytes, would
    // be read as 16 and each later row would start too far on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glFinish();
}

// The tests read files back by bare names, so they depend on the current directory being
// directory.path; a test that leaves it has to return before it reads.
class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override { resetCoreState(); }

    // A frame with a client area of the given size and the pattern drawn into it.
    Bytes drawFrame(int width, int height) {
        p.makeOffscreenContext(width, height);
        Bytes pixels = patternBottomUp(width, height);
        drawPixels(pixels, width, height);
        return pixels;
    }

    WorkDirectory directory;
    TestPlatform p;
};

// The widths give rows of 15, 4098 and 21 bytes, which leave 3, 2 and 1 over when divided by 4.
// Any row padding would make the file longer than 3 * width * height.
TEST_F(ScreenshotTest, FileHoldsTheFrameTopRowFirstAtItsExactSize) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{5, 3}, Size{1366, 2}, Size{7, 1}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        // Without this the second round would find number 0 taken, save under 1, and compare the
        // first round's file.
        fs::remove(nameOf(0));
        fs::remove(pngOf(0));
        Bytes pixels = drawFrame(size.width, size.height);

        saveScreenshot();

        Bytes file = readFile(nameOf(0));
        EXPECT_EQ(file.size(), static_cast<size_t>(3 * size.width * size.height));
        EXPECT_EQ(file, rowsReversed(pixels, size.width, size.height));
    }
}

// 8 differs from GL's default of 4, so a save that merely put the default back would fail. At 8 a
// row of 15 bytes would also be padded to 16, yet the file must hold 15.
TEST_F(ScreenshotTest, CallersPackAlignmentIsRestored) {
    Bytes pixels = drawFrame(5, 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);

    saveScreenshot();

    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(readFile(nameOf(0)), rowsReversed(pixels, 5, 3));
}

// The numbers already taken before a save, and the number the new pair must get.
struct NameCase {
    const char* name;
    std::vector<int> present;
    int expected;
};

std::vector<int> numbersUpTo(int last) {
    std::vector<int> numbers;
    for (int number = 0; number <= last; ++number) numbers.push_back(number);
    return numbers;
}

TEST_F(ScreenshotTest, NameIsTheFirstFreeOne) {
    const std::vector<NameCase> cases = {
        {"empty directory", {}, 0},
        {"after the first", {0}, 1},
        {"first gap is filled", {0, 2}, 1},
        {"gap at the start", {1, 2, 3}, 0},
        {"only the last is free", numbersUpTo(97), 98},
    };
    // Each case once with raw files present, once with PNG files: either takes its number.
    drawFrame(4, 2);
    for (const char* present : {"raw", "png"}) {
        for (const NameCase& nameCase : cases) {
            SCOPED_TRACE(std::string(nameCase.name) + ", " + present + " files");
            for (const auto& entry : fs::directory_iterator(directory.path)) {
                if (entry.is_regular_file()) fs::remove(entry.path());
            }
            for (int number : nameCase.present) directory.write(nameOf(number, present), "old");

            saveScreenshot();

            EXPECT_EQ(readFile(nameOf(nameCase.expected)).size(), 3u * 4 * 2);
            EXPECT_EQ(readPng(pngOf(nameCase.expected)).width, 4);
            for (int number : nameCase.present) {
                if (number != nameCase.expected) {
                    EXPECT_EQ(readFile(nameOf(number, present)).size(), 3u);
                }
            }
            EXPECT_FALSE(fs::exists(nameOf(99)));
            EXPECT_FALSE(fs::exists(pngOf(99)));
        }
    }
}

// The second save shows that the search passes both the dangling link and the pair just written:
// the raw files land on 1 and 2. Number 0 is skipped for the PNG as well, so the pair keeps one
// number.
TEST_F(ScreenshotTest, NameThatExistsButCannotBeOpenedIsTaken) {
    drawFrame(4, 2);
    // A link into a folder that does not exist: the name is there, yet no open reaches a file.
    fs::create_symlink(directory.path / "gone" / "away", nameOf(0));

    saveScreenshot();
    saveScreenshot();

    EXPECT_TRUE(fs::is_symlink(nameOf(0)));
    EXPECT_FALSE(fs::exists(pngOf(0)));
    EXPECT_EQ(readFile(nameOf(1)).size(), 3u * 4 * 2);
    EXPECT_EQ(readFile(nameOf(2)).size(), 3u * 4 * 2);
}

// The client area changes on the same context, first growing from 8 x 4 to 13 x 6 and then
// shrinking to 5 x 2, so a size remembered from an earlier save would show in either direction.
TEST_F(ScreenshotTest, AfterAResizeThePictureIsTheNewClientAreaInBothFiles) {
    struct Resize {
        int width, height;
    };
    drawFrame(8, 4);
    for (Resize size : {Resize{13, 6}, Resize{5, 2}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        fs::remove(nameOf(0));
        fs::remove(pngOf(0));
        p.resizeClient(size.width, size.height);
        Bytes pixels = patternBottomUp(size.width, size.height);
        drawPixels(pixels, size.width, size.height);

        saveScreenshot();

        Bytes raw = readFile(nameOf(0));
        EXPECT_EQ(raw, rowsReversed(pixels, size.width, size.height));
        Decoded png = readPng(pngOf(0));
        EXPECT_EQ(png.width, size.width);
        EXPECT_EQ(png.height, size.height);
        EXPECT_EQ(png.pixels, raw);
    }
}

// Every name of the folder's files, hidden ones (a temporary file left behind) included.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Anything that has a screenshot's name takes its number and is never written through: a FIFO
// (whose open would block), a link (whose target would be overwritten), a folder.
TEST_F(ScreenshotTest, ANameThatIsNoRegularFileIsPassedOverAndLeftAlone) {
    struct Taken {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Taken cases[] = {
        {"FIFO", [](const std::string& name) { mkfifo(name.c_str(), 0644); }},
        {"link to a file elsewhere",
         [](const std::string& name) { fs::create_symlink("data/outside.txt", name); }},
        {"folder", [](const std::string& name) { fs::create_directory(name); }},
    };
    drawFrame(4, 2);
    for (const Taken& taken : cases) {
        for (const char* extension : {"raw", "png"}) {
            SCOPED_TRACE(std::string(taken.name) + " at the " + extension + " name");
            for (const auto& entry : fs::directory_iterator(directory.path))
                if (entry.path().filename() != "data") fs::remove_all(entry.path());
            directory.write("data/outside.txt", "keep");
            taken.make(nameOf(0, extension));

            EXPECT_EQ(saveScreenshot(), "");

            EXPECT_EQ(readFile(nameOf(1)).size(), 3u * 4 * 2);
            EXPECT_EQ(readPng(pngOf(1)).width, 4);
            std::vector<std::string> expected = {"data", nameOf(0, extension), nameOf(1), pngOf(1)};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(namesIn(directory.path), expected);
            EXPECT_EQ(readFile("data/outside.txt").size(), 4u);
        }
    }
}

// With every number taken nothing is written over, not even a link or a FIFO at the last name:
// the failure names the folder and says why.
TEST_F(ScreenshotTest, EveryNumberTakenWritesNothingAndSaysSo) {
    drawFrame(4, 2);
    for (int number = 0; number < 98; ++number) directory.write(nameOf(number), "old");
    mkfifo(nameOf(98).c_str(), 0644);
    fs::create_symlink("screen00.raw", pngOf(98));

    testing::internal::CaptureStderr();
    std::string failure = saveScreenshot();
    std::string said = testing::internal::GetCapturedStderr();

    std::string expected = directory.path.string() + ": screen00 to screen98 are all taken";
    EXPECT_EQ(failure, expected);
    EXPECT_EQ(said, "lumevra: " + expected + "\n");
    EXPECT_EQ(readFile(nameOf(0)).size(), 3u);
    EXPECT_TRUE(fs::is_fifo(nameOf(98)));
    EXPECT_EQ(namesIn(directory.path).size(), 1u + 99 + 1);  // data, the raw files, the link
}

// Pixels that do not compress: their PNG is larger than their raw file.
Bytes noise(int width, int height) {
    Bytes pixels(static_cast<std::size_t>(width) * height * 3);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return pixels;
}

// Files of more than `bytes` cannot be written while one lives: a write past it fails with
// EFBIG (SIGXFSZ, which would end the process, is ignored meanwhile).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, signalBefore);
    }

  private:
    rlimit before{};
    void (*signalBefore)(int) = nullptr;
};

// A pair that cannot be written whole is not left half: neither file stays (nor a temporary
// one), and the failure names the file and the cause, on standard error and in what is given
// back for the HUD. The raw file of 64 x 64 pixels has 12,288 bytes; the limit lets it be
// written and stops the PNG of noise (larger), or stops the raw file and its smaller PNG.
TEST_F(ScreenshotTest, WriteThatFailsLeavesNeitherFileAndSaysWhichAndWhy) {
    struct Failing {
        const char* file;
        bool noisy;
        rlim_t limit;
    };
    for (Failing failing : {Failing{"raw", false, 12000}, Failing{"png", true, 12300}}) {
        SCOPED_TRACE(failing.file);
        for (const auto& entry : fs::directory_iterator(directory.path))
            if (entry.path().filename() != "data") fs::remove_all(entry.path());
        p.makeOffscreenContext(64, 64);
        drawPixels(failing.noisy ? noise(64, 64) : patternBottomUp(64, 64), 64, 64);
        directory.write(nameOf(0), "old");

        ::testing::internal::CaptureStderr();
        std::string failure;
        {
            FileSizeLimit limit(failing.limit);
            failure = saveScreenshot();
        }
        std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(namesIn(directory.path), (std::vector<std::string>{"data", nameOf(0)}));
        std::string expected =
            (directory.path / nameOf(1, failing.file)).string() + ": " + std::strerror(EFBIG);
        EXPECT_EQ(failure, expected);
        EXPECT_EQ(said, "lumevra: " + expected + "\n");
    }
}

TEST_F(ScreenshotTest, ClientWithoutPixelsWritesNothing) {
    drawFrame(4, 2);
    for (int width : {0, 4}) {
        p.clientWidth = width;
        // Makes one side zero at a time: width 0 gives 0 x 2, and width 4 gives 4 x 0.
        p.clientHeight = 2 - width / 2;

        saveScreenshot();
    }

    EXPECT_FALSE(fs::exists(nameOf(0)));
    EXPECT_FALSE(fs::exists(pngOf(0)));
}

// A working directory that has been removed cannot take files, whoever runs the test (a folder
// without write permission still takes them from root).
void enterRemovedDirectory(const fs::path& parent) {
    fs::create_directory(parent / "removed");
    fs::current_path(parent / "removed");
    // The folder is removed only after it has been entered, which leaves the process in a
    // directory without a name. The parent path is used again after the change of directory, so it
    // must be absolute.
    fs::remove(parent / "removed");
}

// The variable names a folder that exists, yet the result is empty: a writable working directory
// comes first, and an empty prefix stands for it.
TEST_F(ScreenshotTest, FolderIsTheWorkingDirectoryWhenItIsWritable) {
    EnvironmentVariable pictures("XDG_PICTURES_DIR", directory.path.string());

    EXPECT_EQ(screenshotFolder(), "");
}

TEST_F(ScreenshotTest, FolderFallsBackToPicturesThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> pictures;  // XDG_PICTURES_DIR
        std::optional<std::string> home;
        bool homeHasPictures;
        std::string expected;
    };
    const std::string base = directory.path.string();
    // A named folder that is missing leads straight to home, even though ~/Pictures exists in that
    // case; ~/Pictures is tried only when the variable is absent or relative. Each folder found
    // ends in a slash, so a file name can be appended directly.
    const Case cases[] = {
        {"pictures folder named", base + "/pics", base + "/home", true, base + "/pics/"},
        {"named one missing: home", base + "/none", base + "/home", true, base + "/home/"},
        {"~/Pictures", std::nullopt, base + "/home", true, base + "/home/Pictures/"},
        {"relative variable: ~/Pictures", "pics", base + "/home", true, base + "/home/Pictures/"},
        {"no ~/Pictures: home", std::nullopt, base + "/home", false, base + "/home/"},
        {"nowhere: working directory", std::nullopt, std::nullopt, false, ""},
    };
    fs::create_directory(directory.path / "pics");
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        // Home is rebuilt for each case, or a Pictures folder from an earlier one would still be
        // there when a case expects none.
        fs::remove_all(directory.path / "home");
        fs::create_directory(directory.path / "home");
        if (expected.homeHasPictures) fs::create_directory(directory.path / "home/Pictures");
        EnvironmentVariable pictures("XDG_PICTURES_DIR", expected.pictures);
        EnvironmentVariable home("HOME", expected.home);
        enterRemovedDirectory(directory.path);

        EXPECT_EQ(screenshotFolder(), expected.expected);
        fs::current_path(directory.path);
    }
}

TEST_F(ScreenshotTest, UnwritableWorkingDirectorySendsBothFilesToThePicturesFolder) {
    fs::create_directory(directory.path / "pics");
    EnvironmentVariable pictures("XDG_PICTURES_DIR", (directory.path / "pics").string());
    Bytes pixels = drawFrame(5, 3);
    enterRemovedDirectory(directory.path);

    testing::internal::CaptureStderr();
    saveScreenshot();
    std::string printed = testing::internal::GetCapturedStderr();
    // The reads below use paths relative to the work directory, so the test has to leave the
    // removed folder first.
    fs::current_path(directory.path);

    EXPECT_EQ(readFile("pics/" + nameOf(0)), rowsReversed(pixels, 5, 3));
    EXPECT_EQ(readPng("pics/" + pngOf(0)).width, 5);
    const std::string folder = (directory.path / "pics").string() + "/";
    // The PNG is reported before the raw file, each on a line of its own with its full path.
    EXPECT_EQ(printed, "lumevra: screenshot saved as " + folder + pngOf(0) +
                           "\nlumevra: screenshot saved as " + folder + nameOf(0) + "\n");
}

}  // namespace
