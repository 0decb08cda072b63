// Where the data folder and the settings file are found: from the executable's place (a build
// folder with its marker, an installed prefix, anywhere else) and from the XDG variables.
#include "app/file_locations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/settings_file.h"
#include "core/data_folder.h"
#include "core/settings.h"
#include "tests/app/work_directory.h"
#include "tests/support/environment_variable.h"

namespace {

namespace fs = std::filesystem;

// The three places of a data folder, made on demand in a scratch directory: a source tree with
// its build folder, an installed prefix, and data/ in the working directory.
class DataFolderLookup : public ::testing::Test {
  protected:
    fs::path makeFolder(const std::string& name) {
        fs::create_directories(work.path / name);
        return work.path / name;
    }
    void writeMarker(const std::string& folder, const std::string& text) {
        work.write(folder + "/lumevra_source_data.txt", text);
    }

    WorkDirectory work;  // holds data/ already
};

TEST_F(DataFolderLookup, BuildFolderFindsTheSourceTreesDataThroughItsMarker) {
    fs::path source = makeFolder("tree/data");
    makeFolder("tree/build");
    writeMarker("tree/build", "../data\n");
    makeFolder("tree/build/share/lumevra/data");  // an install would come second

    EXPECT_EQ(findDataFolder((work.path / "tree/build/lumevra").string()), source.string());
}

TEST_F(DataFolderLookup, MarkerMayNameAnAbsoluteFolder) {
    fs::path source = makeFolder("elsewhere/data");
    makeFolder("build");
    writeMarker("build", source.string() + "\n");

    EXPECT_EQ(findDataFolder((work.path / "build/lumevra").string()), source.string());
}

TEST_F(DataFolderLookup, InstalledProgramFindsShareOfItsPrefixWhereverItIsMoved) {
    makeFolder("prefix/bin");
    makeFolder("prefix/share/lumevra/data");
    fs::rename(work.path / "prefix", work.path / "moved");

    EXPECT_EQ(findDataFolder((work.path / "moved/bin/lumevra").string()),
              (work.path / "moved/share/lumevra/data").string());
}

// A marker that names nothing, is cut off or holds no line is passed over, not trusted.
TEST_F(DataFolderLookup, MarkerThatNamesNoFolderFallsThroughToTheInstall) {
    const std::string markers[] = {"../gone\n", "", "\n", "../data", std::string(5000, 'x')};
    makeFolder("prefix/bin");
    makeFolder("prefix/data");
    fs::path installed = makeFolder("prefix/share/lumevra/data");
    for (const std::string& text : markers) {
        SCOPED_TRACE(text.substr(0, 20));
        writeMarker("prefix/bin", text);

        EXPECT_EQ(findDataFolder((work.path / "prefix/bin/lumevra").string()), installed.string());
    }
}

TEST_F(DataFolderLookup, OtherwiseDataUnderTheWorkingDirectory) {
    makeFolder("loose");
    EXPECT_EQ(findDataFolder((work.path / "loose/lumevra").string()), "data");
    EXPECT_EQ(findDataFolder(""), "data");  // the system could not tell the executable's path
}

// The user's settings file under a scratch configuration folder.
class SettingsLookup : public ::testing::Test {
  protected:
    void TearDown() override {
        setDataFolder("data");
        setSettingsFile("");
    }
    std::string ownFile(const fs::path& config) { return (config / "lumevra/init.txt").string(); }
    void writeOwn(const fs::path& config, const std::string& text) {
        fs::create_directories(config / "lumevra");
        std::ofstream(ownFile(config), std::ios::binary) << text;
    }

    WorkDirectory work;
    fs::path config = work.path / "config";
    fs::path home = work.path / "home";
};

TEST_F(SettingsLookup, OwnFileUnderXdgConfigHomeComesFirst) {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", config.string());
    writeOwn(config, "width = 640\n");
    work.writeSettings("width = 1024\n");

    EXPECT_EQ(chooseSettingsFile(false), ownFile(config));
    setSettingsFile(chooseSettingsFile(false));
    settings = Settings{};
    readSettings();
    EXPECT_EQ(settings.width, 640);
}

TEST_F(SettingsLookup, WithoutAnOwnFileTheDataFoldersIsRead) {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", config.string());
    fs::create_directories(config / "lumevra");

    EXPECT_EQ(chooseSettingsFile(false), "data/init.txt");
}

TEST_F(SettingsLookup, DataFolderFromTheCommandLineKeepsItsOwnSettings) {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", config.string());
    writeOwn(config, "width = 640\n");
    setDataFolder("mine");

    EXPECT_EQ(chooseSettingsFile(true), "mine/init.txt");
}

// Unset, empty and relative XDG_CONFIG_HOME all mean ~/.config; without a usable HOME there
// is no own file at all.
TEST_F(SettingsLookup, ConfigFolderFallsBackToHomeDotConfig) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const std::string underHome = ownFile(home / ".config");
    const Case cases[] = {
        {std::nullopt, home.string(), underHome},      {"", home.string(), underHome},
        {"relative/config", home.string(), underHome}, {std::nullopt, std::nullopt, ""},
        {std::nullopt, "relative/home", ""},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.xdg.value_or("(unset)") + ", HOME " +
                     expected.home.value_or("(unset)"));
        EnvironmentVariable xdg("XDG_CONFIG_HOME", expected.xdg);
        EnvironmentVariable homeVariable("HOME", expected.home);

        EXPECT_EQ(userSettingsFile(), expected.expected);
    }
    EnvironmentVariable xdg("XDG_CONFIG_HOME", std::nullopt);
    EnvironmentVariable homeVariable("HOME", home.string());
    writeOwn(home / ".config", "width = 640\n");
    EXPECT_EQ(chooseSettingsFile(false), underHome);
}

// An own file that exists but cannot be read is still the user's choice: the defaults and the
// question, as for a data folder whose init.txt cannot be read.
TEST_F(SettingsLookup, UnreadableOwnFileGivesTheDefaultsAndTheQuestion) {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", config.string());
    fs::create_directories(config / "lumevra");
    fs::create_symlink(work.path / "gone", ownFile(config));  // a link that points nowhere
    work.writeSettings("width = 1024\nfullscreen = n\n");

    setSettingsFile(chooseSettingsFile(false));
    settings = Settings{};
    bool ask = readSettings();

    EXPECT_EQ(settings.width, 800);
    EXPECT_TRUE(ask);
}

}  // namespace
