// data/init.txt as the settings reader splits it (spaces dropped everywhere, a slash starting a
// comment, the key before the first "=" and the value after it): every key once, with the
// start-up values, each under a comment line, and every line short enough to be read whole.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/writers/file_bytes.h"

namespace {

struct SettingsLine {
    std::string text;
    std::string key;
    std::string value;
    bool comment = false;  // nothing before the slash
};

SettingsLine split(const std::string& text) {
    SettingsLine line;
    line.text = text;
    bool inValue = false;
    std::size_t slash = text.find('/');
    line.comment = slash != std::string::npos && text.find_first_not_of(" \t") == slash;
    for (char c : text.substr(0, slash)) {
        if (c == ' ' || c == '\t') continue;
        if (c == '=') {
            inValue = true;
            continue;
        }
        (inValue ? line.value : line.key) += c;
    }
    return line;
}

std::vector<SettingsLine> readShippedSettings() {
    std::vector<std::uint8_t> bytes = readFileBytes("data/init.txt");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<SettingsLine> lines;
    for (std::string text; std::getline(in, text);) lines.push_back(split(text));
    return lines;
}

TEST(ShippedSettings, EveryKeyOnceWithItsStartValueUnderACommentLine) {
    std::vector<SettingsLine> lines = readShippedSettings();
    ASSERT_FALSE(lines.empty());
    const std::map<std::string, std::string> expected = {{"width", "800"},   {"height", "600"},
                                                         {"colorbit", "16"}, {"fullscreen", "n"},
                                                         {"language", "0"},  {"vsync", "1"}};
    std::map<std::string, std::string> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SettingsLine& line = lines[i];
        if (line.key.empty()) {
            EXPECT_TRUE(line.text.empty() || line.comment) << line.text;
            continue;
        }
        EXPECT_EQ(found.count(line.key), 0u) << line.key << " twice";
        found[line.key] = line.value;
        ASSERT_GT(i, 0u);
        EXPECT_TRUE(lines[i - 1].comment) << line.key << " has no comment line";
        EXPECT_NE(lines[i - 1].text.find(line.key), std::string::npos)
            << "the comment above " << line.key << " does not name it";
    }
    EXPECT_EQ(found, expected);
}

TEST(ShippedSettings, LinesAreShortAndEndInLineFeedsOnly) {
    std::vector<std::uint8_t> bytes = readFileBytes("data/init.txt");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    for (const SettingsLine& line : readShippedSettings()) {
        // The reader takes at most 99 characters, line feed included.
        EXPECT_LT(line.text.size(), 98u) << line.text;
        EXPECT_EQ(line.text.find('\r'), std::string::npos);
    }
}

}  // namespace
