// Shader programs from files on a real Mesa context: the GL 2.0 calls are found where GLSL
// 1.20 is offered, a program built from two files behind its prelude draws, a file that does
// not compile names its own line, and a failed build keeps the last good program.
#include "gfx/shader_program.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_platform.h"

namespace {

// Both sides of the offscreen window in pixels; redDrawn reads pixel (4, 4), well inside it.
constexpr int side = 8;

// A vertex shader that passes the square through, and a fragment shader whose red is the
// prelude's SHADE.
const char* const passThrough =
    "void main() {\n"
    "    gl_Position = gl_Vertex;\n"
    "}\n";
// SHADE is declared nowhere in this text, so it compiles only behind a prelude that defines it.
const char* const shaded =
    "void main() {\n"
    "    gl_FragColor = vec4(SHADE, 0.0, 0.0, 1.0);\n"
    "}\n";

// SetUp writes a good pair of shader files into a temporary data folder. The program is given only
// their names and reads them at build, so a test can rewrite or remove a file and build again to
// see the effect.
class ShaderProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The context comes first, since the GL calls that follow need a current one.
        platform.makeOffscreenContext(side, side);
        std::filesystem::create_directories(directory.path / "data" / "shaders");
        setDataFolder((directory.path / "data").string());
        gl = shaderCalls();
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(gl) << "the test context offers no GLSL 1.20";
        write("square.vert", passThrough);
        write("square.frag", shaded);
    }
    void TearDown() override {
        // Released here while the context still exists; platform is destroyed only after TearDown.
        program.release(gl);
        // The data folder is global, so it is put back for tests that read the real one.
        setDataFolder("data");
    }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a build reads it; an earlier text is replaced.
        std::ofstream(directory.path / "data" / "shaders" / name) << text;
    }

    // A shade of "1.0" becomes the prelude line "#define SHADE 1.0".
    bool build(const std::string& shade, std::vector<std::string>& messages) {
        return program.build(gl, shaderPrelude({"SHADE " + shade}), messages);
    }

    // The red of the middle pixel once the program fills the window.
    int redDrawn() {
        // Blue has no red in it, so a red of 255 can only come from the program's drawing.
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        gl.useProgram(program.name());
        // The vertex shader applies no matrix, so these corners are clip coordinates and cover the
        // whole window.
        glRecti(-1, -1, 1, 1);
        gl.useProgram(0);
        glFinish();
        return platform.pixel(side / 2, side / 2)[0];
    }

    TestPlatform platform;
    TemporaryDirectory directory{"lumevra-shaders-"};
    ShaderCalls gl;
    ShaderProgram program{"square.vert", "square.frag"};
};

TEST(GlslVersionTest, TellsWhetherTheVersionIsAtLeast120) {
    // The major number decides before the minor: 0.99 is refused although 99 exceeds 20, and 2.00
    // passes although 0 does not.
    const struct {
        const char* version;
        bool offered;
    } cases[] = {
        {"1.10", false}, {"1.20", true},   {"1.30 Mesa", true},
        {"4.50", true},  {"0.99", false},  {"", false},
        {"GLSL", false}, {nullptr, false}, {"2.00 extra", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offersGlsl120(c.version), c.offered) << (c.version ? c.version : "null");
}

TEST(ShaderMessagesTest, TurnsMesasLinesIntoTheFilesOwnLines) {
    // Mesa writes string:line(column), so "0:12(5)" keeps only the 12. The blank line gives no
    // message, and a line without a position gets the file's name alone.
    const std::string log =
        "0:12(5): error: syntax error, unexpected IDENTIFIER\n"
        "0:3(14): warning: `x' used uninitialized\n"
        "\n"
        "error: fragment shader lacks `main'\n";
    const std::vector<std::string> expected = {
        "lumevra: data/shaders/projection.frag:12: error: syntax error, unexpected IDENTIFIER",
        "lumevra: data/shaders/projection.frag:3: warning: `x' used uninitialized",
        "lumevra: data/shaders/projection.frag: error: fragment shader lacks `main'",
    };
    EXPECT_EQ(shaderMessages("projection.frag", log), expected);
}

TEST(ShaderPreludeTest, GivesTheVersionTheDefinesAndNumbersTheFileFromOne) {
    EXPECT_EQ(shaderPrelude({"PROJECTORS 3", "LIT"}),
              "#version 120\n#define PROJECTORS 3\n#define LIT\n#line 0\n");
}

TEST_F(ShaderProgramTest, TheTestContextOffersGlsl120) {
    EXPECT_TRUE(
        offersGlsl120(reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION))));
}

TEST_F(ShaderProgramTest, BuildsFromTheFilesAndTheDefinesOfThePrelude) {
    std::vector<std::string> messages;
    ASSERT_TRUE(build("1.0", messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(program.name(), 0u);
    EXPECT_EQ(redDrawn(), 255);
}

TEST_F(ShaderProgramTest, AnErrorNamesTheFileAndItsOwnLine) {
    write("square.frag",
          "void main() {\n"
          "    gl_FragColor = vec4(SHADE, 0.0, 0.0, 1.0);\n"
          "    this is not glsl;\n"
          "}\n");
    std::vector<std::string> messages;
    EXPECT_FALSE(build("1.0", messages));
    ASSERT_FALSE(messages.empty());
    // rfind from position 0 matches only a prefix, leaving the compiler's own wording open.
    EXPECT_EQ(messages[0].rfind("lumevra: data/shaders/square.frag:3: error: ", 0), 0u)
        << messages[0];
    EXPECT_EQ(program.name(), 0u);
}

TEST_F(ShaderProgramTest, AFailedBuildKeepsTheLastGoodProgram) {
    std::vector<std::string> messages;
    ASSERT_TRUE(build("1.0", messages));
    const GLuint good = program.name();

    write("square.vert", "void main() { gl_Position = undefinedName; }\n");
    // The shade changes as well, so had this build taken effect, the red below could not still be
    // 255.
    EXPECT_FALSE(build("0.0", messages));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("lumevra: data/shaders/square.vert:1: error: ", 0), 0u)
        << messages[0];
    EXPECT_EQ(program.name(), good);
    EXPECT_EQ(redDrawn(), 255);

    write("square.vert", passThrough);
    messages.clear();
    ASSERT_TRUE(build("0.0", messages));
    EXPECT_EQ(redDrawn(), 0);
}

TEST_F(ShaderProgramTest, AMissingFileIsNamedWithItsCause) {
    std::filesystem::remove(directory.path / "data" / "shaders" / "square.frag");
    std::vector<std::string> messages;
    EXPECT_FALSE(build("1.0", messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("lumevra: data/shaders/square.frag: ", 0), 0u) << messages[0];
}

// Each file compiles alone; the vertex shader calls a function that neither file defines.
TEST_F(ShaderProgramTest, AProgramThatDoesNotLinkIsRefused) {
    // The declaration lets the vertex shader compile; the missing body shows only at linking.
    write("square.vert", "void helper();\nvoid main() { helper(); gl_Position = gl_Vertex; }\n");
    std::vector<std::string> messages;
    EXPECT_FALSE(build("1.0", messages));
    ASSERT_FALSE(messages.empty());
    // A link failure is reported under the fragment file's name, even though the call is in the
    // vertex file.
    EXPECT_EQ(messages[0].rfind("lumevra: data/shaders/square.frag: ", 0), 0u) << messages[0];
    EXPECT_EQ(program.name(), 0u);
}

}  // namespace
