// The settings file: text of data/init.txt in, settings and the question flag out.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/settings.h"
#include "tests/app/work_directory.h"

namespace {

// One row of the table: the text of the file and what must be in the settings after it is read.
// The member defaults are the values that remain when the file changes nothing, so a row states
// only what its text alters. If a default of Settings changes, the matching default here has to
// change with it.
struct SettingsCase {
    const char* name;
    std::optional<std::string> file;  // no file at all when empty
    int width = 800;
    int height = 600;
    int colorBits = 16;
    bool fullscreen = true;
    bool english = true;
    bool askFullscreen = false;
};

// The members not set here keep their defaults from SettingsCase. All three numbers have to be
// passed, so a row that alters just the width repeats 600 and 16 for the rest.
SettingsCase withSize(const char* name, std::string file, int width, int height, int colorBits) {
    SettingsCase result{name, std::move(file)};
    result.width = width;
    result.height = height;
    result.colorBits = colorBits;
    return result;
}

// Takes an optional, unlike the other two helpers, because a missing file and an empty one differ:
// std::nullopt expects the question to be asked, while an empty string expects the defaults
// without it.
SettingsCase withMode(const char* name, std::optional<std::string> file, bool fullscreen,
                      bool ask) {
    SettingsCase result{name, std::move(file)};
    result.fullscreen = fullscreen;
    result.askFullscreen = ask;
    return result;
}

// The expectation is reversed against the number in the file: language=1 gives english false and
// language=0 gives true.
SettingsCase withLanguage(const char* name, std::string file, bool english) {
    SettingsCase result{name, std::move(file)};
    result.english = english;
    return result;
}

// 99 characters: one full line buffer; what follows on the same line is never read.
const std::string fullLineComment = "//" + std::string(97, 'x');

// Some rows depend on exact lengths. "width=" and 92 spaces fill 98 of the 99 characters, so just
// the 1 of 12345 fits and the width becomes 1. The zero-byte text passes its length, 12, because a
// plain literal would end at the zero: 8 characters, the zero, then "34" and the line feed. That
// literal is split in two because \0 followed directly by 34 would be read as one octal escape.
// Where a key appears twice, the first line moves the setting off its default, so that an ignored
// second line can be told from one that restored it.
std::vector<SettingsCase> settingsCases() {
    return {
        withMode("missing file keeps the defaults and asks", std::nullopt, true, true),
        {"empty file keeps the defaults", ""},
        {"comments only keep the defaults", "/ comment\n// width=1024\n   / height=1\n"},
        withSize("key case does not matter", "Width = 1024\n", 1024, 600, 16),
        withSize("spaces dropped everywhere", "w i d t h = 1 0 2 4\n", 1024, 600, 16),
        withSize("tabs dropped everywhere", "\twidth\t=\t10\t24\t\n", 1024, 600, 16),
        withSize("slash starts a comment", "width=1024 / screen width\n", 1024, 600, 16),
        {"no equals sign forms an unknown key", "width 1024\n"},
        {"empty key has no effect", "=1024\n"},
        withSize("later equals signs are dropped", "width==10=24\n", 1024, 600, 16),
        withSize("all three keys", "width=640\nheight=480\ncolorbit=32\n", 640, 480, 32),
        {"near-miss key has no effect", "colorbits=32\nwidths=1\n"},
        withSize("CRLF ends stop the number", "height=768\r\ncolorbit=24\r\n", 800, 768, 24),
        withSize("last line without line feed", "height=768", 800, 768, 16),
        withSize("zero falls back to the defaults", "width=0\nheight=0\ncolorbit=0\n", 800, 600,
                 16),
        withSize("non-number falls back to the default", "width=abc\nheight=x1\n", 800, 600, 16),
        withSize("number prefix is taken", "width=12abc\nheight=+480\ncolorbit=1e3\n", 12, 480, 1),
        withSize("negative sizes are kept", "width=-640\nheight=-1\ncolorbit=-16\n", -640, -1, -16),
        withSize("int limits are kept", "width=2147483647\nheight=-2147483648\n", INT_MAX, INT_MIN,
                 16),
        withSize("beyond int saturates", "width=99999999999\nheight=-99999999999999999999999\n",
                 INT_MAX, INT_MIN, 16),
        withSize("repeated key: last wins", "width=640\nwidth=1024\n", 1024, 600, 16),
        withSize("zero byte ends the line's walk",
                 std::string("width=12\0"
                             "34\n",
                             12),
                 12, 600, 16),
        {"over-long comment: its end is not read as a setting", fullLineComment + "width=320\n"},
        withSize("line after an over-long line is read",
                 fullLineComment + "width=320\nheight=480\n", 800, 480, 16),
        withSize("over-long setting: its first 99 characters count",
                 "width=640" + std::string(200, ' ') + "height=480\n", 640, 600, 16),
        withSize("line of exactly 99 characters and its line feed",
                 fullLineComment + "\nwidth=320\n", 320, 600, 16),
        {"over-long last line without a line feed", fullLineComment + "width=320"},
        withSize("over-long value is cut after 99 characters",
                 "width=" + std::string(92, ' ') + "12345\n", 1, 600, 16),
        withMode("fullscreen no", "fullscreen=no\n", false, false),
        withMode("fullscreen yes after no", "fullscreen=no\nfullscreen=yes\n", true, false),
        withMode("fullscreen ano after no", "fullscreen=n\nfullscreen=ano\n", true, false),
        withMode("fullscreen upper-case N", "FULLSCREEN=No\r\n", false, false),
        withMode("fullscreen m asks", "fullscreen=m\n", true, true),
        withMode("fullscreen maybe asks", "fullscreen=maybe\n", true, true),
        withMode("fullscreen n then m asks and stays off", "fullscreen=n\nfullscreen=m\n", false,
                 true),
        withMode("fullscreen 1 changes nothing", "fullscreen=n\nfullscreen=1\n", false, false),
        withMode("fullscreen empty value changes nothing", "fullscreen=n\nfullscreen=\r\n", false,
                 false),
        withLanguage("language 1 selects Slovak", "language=1\n", false),
        withLanguage("language 0 selects English", "language=1\nlanguage=0\n", true),
        withLanguage("language english converts to 0", "language=1\nlanguage=english\n", true),
        withLanguage("language 2 changes nothing", "language=1\nlanguage=2\n", false),
    };
}

TEST(SettingsFile, ReadsEachCaseIntoTheSettings) {
    for (const SettingsCase& expected : settingsCases()) {
        SCOPED_TRACE(expected.name);
        // Constructed anew for each row, so that the text written for one row is not what the next
        // one reads.
        WorkDirectory directory;
        // This tests whether there is a text, not whether it has characters: the empty string
        // still writes a file, and only std::nullopt leaves it out.
        if (expected.file) directory.writeSettings(*expected.file);
        // The settings are one global object and readSettings leaves alone what the file does not
        // name. Without this reset, a width of 1024 from one row would still stand in the next.
        settings = Settings{};

        // The question flag comes back as the result and is no part of the settings. It can be
        // true while fullscreen is already off, as in the row with n and then m.
        bool ask = readSettings();

        EXPECT_EQ(settings.width, expected.width);
        EXPECT_EQ(settings.height, expected.height);
        EXPECT_EQ(settings.colorBits, expected.colorBits);
        EXPECT_EQ(settings.fullscreen, expected.fullscreen);
        EXPECT_EQ(settings.english, expected.english);
        EXPECT_EQ(ask, expected.askFullscreen);
    }
}

// --data moves the settings file with the rest of the data.
TEST(SettingsFile, IsReadFromTheChosenDataFolder) {
    // The two files disagree on purpose. A width of 640 proves that the chosen folder was read,
    // 1024 would mean the usual folder was, and 800 that neither was.
    WorkDirectory directory;
    directory.writeSettings("width = 1024\n");
    std::filesystem::create_directory(directory.path / "mine");
    directory.write("mine/init.txt", "width = 640\nfullscreen = n\n");
    settings = Settings{};
    setDataFolder("mine");

    bool ask = readSettings();
    // The folder choice outlasts this test, so it is put back for the tests that run later in the
    // same process.
    setDataFolder("data");

    EXPECT_EQ(settings.width, 640);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_FALSE(ask);
}

// Checks the splitting alone, before a value is converted. Spaces go and the line feed is not
// kept, but the carriage return stays at the end of the value, so code that compares whole values
// has to allow for it.
TEST(SettingsFile, LineSplitKeepsCarriageReturnInTheValue) {
    std::string text = "Key = Va lue\r\nnext\n";
    // The stream reads straight from the string's buffer, so the text must stay alive and
    // unchanged until fclose. The size leaves out the terminating zero, which would otherwise be
    // read as part of the file.
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    char line[100], key[100], value[100];

    // All three buffers share the one size of 100, which is room for 99 characters and the
    // terminating zero.
    ASSERT_TRUE(readSettingsLine(file, line, key, value, 100));
    EXPECT_STREQ(key, "Key");
    EXPECT_STREQ(value, "Value\r");
    ASSERT_TRUE(readSettingsLine(file, line, key, value, 100));
    EXPECT_STREQ(key, "next");
    // A line without an equals sign goes into the key as a whole. The value is emptied, so
    // "Value\r" from the line before does not linger.
    EXPECT_STREQ(value, "");
    EXPECT_FALSE(readSettingsLine(file, line, key, value, 100));
    // At the end of the file the line buffer is emptied too, and does not keep the last line.
    EXPECT_STREQ(line, "");
    std::fclose(file);
}

// Vsync starts on, as the row with the empty file shows. The last two rows first turn it off, so a
// 2 or an "on" that was taken as true would be noticed.
TEST(SettingsFile, VsyncTakesZeroAndOneAndIgnoresOtherValues) {
    struct VsyncCase {
        const char* file;
        bool vsync;
    };
    const VsyncCase cases[] = {
        {"", true},
        {"vsync = 0\n", false},
        {"VSync=0\r\n", false},
        {"vsync=0\nvsync=1\n", true},
        {"vsync=0\nvsync=2\n", false},
        {"vsync=0\nvsync=on\n", false},
    };
    for (const VsyncCase& expected : cases) {
        SCOPED_TRACE(expected.file);
        WorkDirectory directory;
        directory.writeSettings(expected.file);
        settings = Settings{};

        readSettings();

        EXPECT_EQ(settings.vsync, expected.vsync);
    }
}

}  // namespace
