// Files written whole or not at all: nothing under the final names until they are placed
// together, never over anything that took a name meanwhile, and nothing left when a
// termination signal abandons the write, at once or at the deadline.
#include "platform/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/process_signals.h"
#include "tests/support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesHere() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentsOf(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void put(NewFile& file, const std::string& text) {
    std::fputs(text.c_str(), file.output());
}

class NewFileTest : public ::testing::Test {
  protected:
    TemporaryDirectory directory{"lumevra-new-file-"};
};

TEST_F(NewFileTest, FilesAppearTogetherUnderTheirNamesOnlyWhenPlaced) {
    NewFile first("first.txt");
    NewFile second("second.txt");
    put(first, "one");
    put(second, "two");
    ASSERT_TRUE(first.finish());
    ASSERT_TRUE(second.finish());
    // Only the hidden temporary files exist so far.
    std::vector<std::string> before = namesHere();

    std::string failed;
    std::string cause;
    bool placed = placeTogether({&first, &second}, failed, cause);

    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].rfind(".first.txt.part-", 0), 0u);
    EXPECT_EQ(before[1].rfind(".second.txt.part-", 0), 0u);
    EXPECT_TRUE(placed) << cause;
    EXPECT_EQ(namesHere(), (std::vector<std::string>{"first.txt", "second.txt"}));
    EXPECT_EQ(contentsOf("first.txt"), "one");
    EXPECT_EQ(contentsOf("second.txt"), "two");
}

// What takes the second name after the files were begun (a file, a link, a FIFO) is left as
// it is, and the first file does not stay without its pair.
TEST_F(NewFileTest, ANameTakenMeanwhileIsNotWrittenOverAndNeitherFileStays) {
    const std::pair<const char*, std::function<void()>> takers[] = {
        {"file", [] { std::ofstream("second.txt") << "theirs"; }},
        {"link", [] { fs::create_symlink("elsewhere", "second.txt"); }},
        {"FIFO", [] { mkfifo("second.txt", 0644); }},
    };
    for (const auto& [kind, take] : takers) {
        SCOPED_TRACE(kind);
        fs::remove("second.txt");
        std::string failed;
        std::string cause;
        bool placed = true;
        {
            NewFile first("first.txt");
            NewFile second("second.txt");
            put(first, "one");
            put(second, "two");
            ASSERT_TRUE(first.finish());
            ASSERT_TRUE(second.finish());
            take();

            placed = placeTogether({&first, &second}, failed, cause);
        }

        EXPECT_FALSE(placed);
        EXPECT_EQ(failed, "second.txt");
        EXPECT_EQ(cause, "File exists");
        EXPECT_EQ(namesHere(), (std::vector<std::string>{"second.txt"}));
    }
    EXPECT_TRUE(fs::is_fifo("second.txt"));
}

TEST_F(NewFileTest, AFileThatCannotBeMadeSaysWhy) {
    NewFile file("missing-folder/file.txt");

    EXPECT_FALSE(file.opened());
    EXPECT_EQ(file.cause(), "No such file or directory");
    EXPECT_FALSE(file.finish());
    EXPECT_TRUE(namesHere().empty());
}

// Each death test runs in a process of its own, with the program's signal handling.
using NewFileDeathTest = NewFileTest;

// A write after the signal fails, as the file's cause says, and nothing is left.
TEST_F(NewFileDeathTest, ATerminationSignalAbandonsTheWrite) {
    EXPECT_EXIT(
        {
            installTerminationHandlers();
            bool placed = true;
            std::string cause;
            {
                NewFile file("shot.raw");
                put(file, "first part");
                std::raise(SIGTERM);
                put(file, "the rest");
                file.finish();
                std::string failed;
                placed = placeTogether({&file}, failed, cause);
            }
            std::fprintf(stderr, "placed %d, cause: %s, left: %zu\n", placed, cause.c_str(),
                         namesHere().size());
            _exit(0);
        },
        testing::ExitedWithCode(0), "placed 0, cause: abandoned: the program is ending, left: 0");
}

// Something that keeps the program from its checks (a write that hangs, say) is ended at the
// deadline, with the signal's status, and the file it was writing is removed.
TEST_F(NewFileDeathTest, TheDeadlineRemovesTheFileBeingWritten) {
    EXPECT_EXIT(
        {
            installTerminationHandlers();
            NewFile file("shot.raw");
            put(file, "first part");
            std::fflush(file.output());
            std::raise(SIGTERM);
            for (;;) pause();
        },
        testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_TRUE(namesHere().empty());
}

}  // namespace
