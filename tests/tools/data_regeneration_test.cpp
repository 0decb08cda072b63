// `make assets` must rebuild data/ byte for byte: the generator program, run twice into
// directories of its own, writes the same files each time, the very files that are
// committed (those of data/slides/ too), and data/ holds nothing else but its README. The
// same holds for the icon in dist/.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tools/writers/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// The generator is built next to the tests, in the build tree's tools/generators/.
fs::path generatorProgram(const char* name = "make_assets") {
    fs::path self = fs::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "tools" / "generators" / name;
}

class Regeneration : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const fs::path& directory : directories) fs::remove_all(directory);
    }

    // A fresh directory with the generator's output (the file `file` in it, when given), or an
    // empty path when it failed.
    fs::path generate(const char* program = "make_assets", const std::string& file = "") {
        std::string pattern = (fs::temp_directory_path() / "assets_XXXXXX").string();
        if (!mkdtemp(pattern.data())) return {};
        directories.push_back(pattern);
        std::string output = file.empty() ? pattern : pattern + "/" + file;
        std::string command = generatorProgram(program).string() + " " + output;
        if (std::system(command.c_str()) != 0) return {};
        return pattern;
    }

    // Every file under the directory, by its path within it (slides/grid.bmp); folders count
    // by the files they hold.
    static std::set<std::string> namesIn(const fs::path& directory) {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(directory)) {
            if (!entry.is_directory())
                names.insert(fs::relative(entry.path(), directory).generic_string());
        }
        return names;
    }

    std::vector<fs::path> directories;
};

TEST_F(Regeneration, GeneratorRewritesTheCommittedDataByteForByte) {
    ASSERT_TRUE(fs::exists(generatorProgram())) << generatorProgram();
    fs::path first = generate();
    fs::path second = generate();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());

    std::set<std::string> made = namesIn(first);
    EXPECT_EQ(namesIn(second), made);
    std::set<std::string> committed = namesIn("data");
    committed.erase("README.md");
    // The shaders are source text, written by hand to be read and changed, not generated.
    std::erase_if(committed, [](const std::string& name) { return name.starts_with("shaders/"); });
    EXPECT_EQ(committed, made);
    EXPECT_TRUE(made.contains("slides/grid.bmp"));
    for (const std::string& name : made) {
        std::vector<std::uint8_t> bytes = readFileBytes((first / name).string());
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(readFileBytes((second / name).string()), bytes)
            << name << " differs between runs";
        EXPECT_EQ(readFileBytes("data/" + name), bytes) << name << " differs from data/";
    }
}

// The icon is the round window on a transparent ground: clear corners, an opaque middle.
TEST_F(Regeneration, IconGeneratorRewritesTheCommittedIconByteForByte) {
    ASSERT_TRUE(fs::exists(generatorProgram("make_icon")));
    fs::path first = generate("make_icon", "lumevra.png");
    fs::path second = generate("make_icon", "lumevra.png");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());

    std::vector<std::uint8_t> bytes = readFileBytes((first / "lumevra.png").string());
    EXPECT_EQ(readFileBytes((second / "lumevra.png").string()), bytes);
    EXPECT_EQ(readFileBytes("dist/lumevra.png"), bytes) << "dist/lumevra.png differs";

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    ASSERT_EQ(image.width, 256u);
    ASSERT_EQ(image.height, 256u);
    auto alpha = [&](int x, int y) {
        return pixels[(static_cast<std::size_t>(y) * 256 + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(255, 255), 0);
    EXPECT_EQ(alpha(128, 128), 255);
    EXPECT_EQ(alpha(128, 2), 255);  // the rim reaches nearly to each side
}

}  // namespace
