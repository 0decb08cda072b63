// The command line: argument vectors in, the action, the options and the exit code out.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Checks parseCommandLine through two tables and a few single cases. An OptionCase row holds the
// record expected from a command line that is accepted, a BadCase row the part of the error text
// peculiar to one that is refused. Each row is parsed into a CommandLine of its own and compared
// field by field. The tests after the tables take the argc/argv form, the fixed-function flag,
// which no row looks at, and the help and version texts.
struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    CommandLineAction action;
    // Unset when --data is not given; the model and the slide have an empty string for that
    // instead.
    std::optional<std::string> dataFolder;
    std::string modelFile;
    std::string slideFile;
    // Three states: unset when neither option is given, false for --windowed, true for
    // --fullscreen.
    std::optional<bool> fullscreen;
};

TEST(CommandLineTest, OptionsAreReadIntoTheRecord) {
    using A = CommandLineAction;
    const std::optional<std::string> none;
    const std::optional<bool> either;
    const std::vector<OptionCase> cases = {
        {"no arguments: run with nothing changed", {}, A::run, none, "", "", either},
        {"--data names the folder",
         {"--data", "/tmp/my data"},
         A::run,
         "/tmp/my data",
         "",
         "",
         either},
        {"--data may name the working directory itself",
         {"--data", "."},
         A::run,
         ".",
         "",
         "",
         either},
        {"--model names the tenth model",
         {"--model", "cube.dxf"},
         A::run,
         none,
         "cube.dxf",
         "",
         either},
        {"--slide names the projected image",
         {"--slide", "a.jpg"},
         A::run,
         none,
         "",
         "a.jpg",
         either},
        {"a lone dash is a value, not an option", {"--slide", "-"}, A::run, none, "", "-", either},
        {"--windowed", {"--windowed"}, A::run, none, "", "", false},
        {"--fullscreen", {"--fullscreen"}, A::run, none, "", "", true},
        {"the last of --windowed and --fullscreen wins",
         {"--fullscreen", "--windowed"},
         A::run,
         none,
         "",
         "",
         false},
        {"a repeated option keeps its last value",
         {"--model", "a.3ds", "--model", "b.dxf"},
         A::run,
         none,
         "b.dxf",
         "",
         either},
        {"all together",
         {"--windowed", "--slide", "s.bmp", "--data", "d", "--model", "m.3ds"},
         A::run,
         "d",
         "m.3ds",
         "s.bmp",
         false},
        {"--help", {"--help"}, A::showHelp, none, "", "", either},
        {"--version", {"--version"}, A::showVersion, none, "", "", either},
        {"help wins over version in either order",
         {"--version", "--help"},
         A::showHelp,
         none,
         "",
         "",
         either},
    };
    for (const OptionCase& c : cases) {
        // The checks below are the same lines for each row, so only this name tells which row
        // failed.
        SCOPED_TRACE(c.name);
        CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.dataFolder, c.dataFolder);
        EXPECT_EQ(line.modelFile, c.modelFile);
        EXPECT_EQ(line.slideFile, c.slideFile);
        // An unset optional equals only another unset one, so a parser that filled in false by
        // default would fail the `either` rows.
        EXPECT_EQ(line.fullscreen, c.fullscreen);
        EXPECT_EQ(line.exitCode, 0);
        EXPECT_EQ(line.error, "");
    }
}

struct BadCase {
    const char* name;
    std::vector<std::string> arguments;
    // The quoted argument is the option left without its value, not what follows it: `--slide
    // --windowed` must name '--slide'.
    std::string named;  // what the message must quote
};

TEST(CommandLineTest, BadArgumentsFailWithStatusTwoAndNameTheArgument) {
    // The rows also fix how far parsing goes: `--help --bogus` fails, so an argument after --help
    // is still examined.
    const std::vector<BadCase> cases = {
        {"unknown option", {"--fast"}, "unknown option '--fast'"},
        {"single-dash option", {"-h"}, "unknown option '-h'"},
        {"value glued with =", {"--data=dir"}, "unknown option '--data=dir'"},
        {"stray word", {"teapot.3ds"}, "unexpected argument 'teapot.3ds'"},
        {"--data at the end", {"--data"}, "option '--data' needs a value"},
        {"--model at the end", {"--windowed", "--model"}, "option '--model' needs a value"},
        {"--data with an empty value", {"--data", ""}, "option '--data' needs a value"},
        {"--model with an empty value",
         {"--model", "", "--windowed"},
         "option '--model' needs a value"},
        {"--slide followed by an option",
         {"--slide", "--windowed"},
         "option '--slide' needs a value"},
        {"a bad argument after --help still fails",
         {"--help", "--bogus"},
         "unknown option '--bogus'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, CommandLineAction::fail);
        EXPECT_EQ(line.exitCode, 2);
        // The whole text is compared: for `-h` it is "lumevra: unknown option '-h'; usage: "
        // followed by usageText().
        EXPECT_EQ(line.error, "lumevra: " + c.named + "; usage: " + usageText());
        // The comparison above has usageText() on both sides and would let a line break inside it
        // pass; this one does not.
        EXPECT_EQ(line.error.find('\n'), std::string::npos) << "one line only";
    }
}

TEST(CommandLineTest, ArgcArgvSkipsTheProgramName) {
    // The count of 3 includes the program name but not the closing null. Were the name not
    // skipped, it would be refused as a stray word, as 'teapot.3ds' is above.
    const char* argv[] = {"lumevra", "--model", "x.dxf", nullptr};
    CommandLine line = parseCommandLine(3, argv);
    EXPECT_EQ(line.action, CommandLineAction::run);
    EXPECT_EQ(line.modelFile, "x.dxf");
}

TEST(CommandLineTest, FixedFunctionIsAskedForByItsOptionAlone) {
    EXPECT_FALSE(parseCommandLine(std::vector<std::string>{}).fixedFunction);
    EXPECT_FALSE(parseCommandLine({"--windowed", "--model", "m.obj"}).fixedFunction);
    const CommandLine line = parseCommandLine({"--windowed", "--fixed-function"});
    EXPECT_EQ(line.action, CommandLineAction::run);
    EXPECT_TRUE(line.fixedFunction);
    EXPECT_EQ(line.fullscreen, false);
    // One letter too many must fail, so an option is not recognised by its beginning alone.
    EXPECT_EQ(parseCommandLine({"--fixed-functions"}).action, CommandLineAction::fail);
}

TEST(CommandLineTest, HelpNamesEveryOptionAndVersionNamesTheProject) {
    std::string help = helpText();
    for (const char* option : {"--data DIR", "--model FILE", "--slide FILE", "--windowed",
                               "--fullscreen", "--fixed-function", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The usage text must first occur at index 7, the length of "Usage: "; if it is absent, find
    // gives npos and the check fails as well.
    EXPECT_EQ(help.find(usageText()), std::string("Usage: ").size());
    // regex_match must consume the whole string, so a version of two numbers or a missing final
    // newline fails.
    EXPECT_TRUE(std::regex_match(versionText(), std::regex("Lumevra [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << versionText();
}

}  // namespace
