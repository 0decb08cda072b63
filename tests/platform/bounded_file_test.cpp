// The bounded read of files named from outside: regular files come whole, everything else is
// refused with its cause, before a byte is read and without blocking. Each case runs under an
// alarm, so that an open that blocks (a FIFO without a writer) ends the test instead of hanging.
#include "platform/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned alarmSeconds = 20;  // far beyond any of these reads; only a hang reaches it

class BoundedFile : public ::testing::Test {
  protected:
    void SetUp() override { alarm(alarmSeconds); }
    void TearDown() override { alarm(0); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }

    TemporaryDirectory directory{"bounded_file_test"};
};

std::string text(const FileBytes& file) {
    return std::string(file.bytes.begin(), file.bytes.end());
}

TEST_F(BoundedFile, RegularFilesUpToTheLimitComeWhole) {
    write("four", "abcd");
    write("empty", "");
    FileBytes atLimit = readBoundedFile("four", 4);
    EXPECT_TRUE(atLimit.read());
    EXPECT_EQ(text(atLimit), "abcd");
    EXPECT_EQ(atLimit.reason, "");
    FileBytes empty = readBoundedFile("empty", 4);
    EXPECT_TRUE(empty.read());
    EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(BoundedFile, EverythingButARegularFileOfBoundedSizeIsRefusedWithItsCause) {
    write("five", "abcde");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    fs::create_directory("folder");
    fs::create_symlink("/dev/zero", "zero.obj");
    fs::create_symlink("loop", "loop");
    // A 2 GB file that takes no room: refused by its size, never read.
    { std::ofstream("sparse"); }
    fs::resize_file("sparse", std::uintmax_t{2} << 30);

    struct Case {
        const char* path;
        FileFailure failure;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", FileFailure::notOpened, "No such file or directory"},
        {"loop", FileFailure::notOpened, "a loop of symbolic links"},
        {"folder", FileFailure::directory, "is a directory"},
        {"fifo", FileFailure::notRegular, "not a regular file"},
        {"/dev/zero", FileFailure::notRegular, "not a regular file"},
        {"zero.obj", FileFailure::notRegular, "not a regular file"},
        {"/dev/null", FileFailure::notRegular, "not a regular file"},
        {"five", FileFailure::tooLarge,
         "too large: 5 bytes, more than the 4 bytes a file of its kind may have"},
        {"sparse", FileFailure::tooLarge,
         "too large: 2147483648 bytes, more than the 4 bytes a file of its kind may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileBytes whole = readBoundedFile(c.path, 4);
        EXPECT_EQ(whole.failure, c.failure);
        EXPECT_EQ(whole.reason, c.reason);
        EXPECT_TRUE(whole.bytes.empty());
        // Telling a kind by the file's start makes the same checks.
        FileBytes start = readFileStart(c.path, 2, 4);
        EXPECT_EQ(start.failure, c.failure);
        EXPECT_TRUE(start.bytes.empty());
    }
}

TEST_F(BoundedFile, AFileWithoutReadPermissionIsNotOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write("secret", "x");
    fs::permissions("secret", fs::perms::none);
    FileBytes file = readBoundedFile("secret", 4);
    EXPECT_EQ(file.failure, FileFailure::notOpened);
    EXPECT_EQ(file.error, EACCES);
}

TEST_F(BoundedFile, TheStartIsOnlyAsManyBytesAsAskedFor) {
    write("ten", "0123456789");
    EXPECT_EQ(text(readFileStart("ten", 3, 100)), "012");
    EXPECT_EQ(text(readFileStart("ten", 30, 100)), "0123456789");
    EXPECT_TRUE(readFileStart("ten", 0, 100).read());
    EXPECT_EQ(readFileStart("ten", 3, 9).failure, FileFailure::tooLarge);
}

TEST_F(BoundedFile, AByteStreamReadsTheBytesAndThenEnds) {
    std::vector<std::uint8_t> bytes = {'a', 'b', '\n'};
    std::FILE* stream = openByteStream(bytes);
    ASSERT_NE(stream, nullptr);
    char line[8] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(std::fgetc(stream), EOF);
    std::fclose(stream);

    std::vector<std::uint8_t> none;
    std::FILE* empty = openByteStream(none);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(std::fgetc(empty), EOF);
    std::fclose(empty);
}

}  // namespace
