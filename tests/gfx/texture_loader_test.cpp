// Texture loading: the dispatch of names under data/, the message boxes of failed loads, and
// the uploaded textures read back from a real Mesa context.
#include "gfx/texture_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data_folder.h"
#include "tests/gfx/image_fixtures.h"
#include "tests/gfx/png_fixtures.h"
#include "tests/gfx/tga_fixtures.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/jpeg_writer.h"

namespace {

const std::string loadFailureText = "Chyba načítania obrázka.";
constexpr GLuint untouched = 777;

// Rows of one colour each, bottom row first.
std::vector<std::uint8_t> rowsOf(int width, const std::vector<std::array<std::uint8_t, 3>>& rows) {
    std::vector<std::uint8_t> rgb;
    for (const auto& colour : rows)
        for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), colour.begin(), colour.end());
    return rgb;
}

std::vector<std::uint8_t> jpegOfRows(int width,
                                     const std::vector<std::array<std::uint8_t, 3>>& rows) {
    return encodeJpeg(width, static_cast<int>(rows.size()), 3,
                      flipRows(rowsOf(width, rows), width, static_cast<int>(rows.size()), 3), 95);
}

struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row 0 at t = 0
    std::array<int, 3> at(int x, int y) const {
        const std::uint8_t* p = &rgb[(y * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// The bound texture's level, read back as tightly packed RGB.
Level readLevel(int level) {
    Level result;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &result.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &result.height);
    result.rgb.resize(static_cast<std::size_t>(result.width) * result.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, result.rgb.data());
    return result;
}

GLint textureParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// The name glGenTextures hands out next: 1 as long as no load generated one.
GLuint nextTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

class TextureLoader : public testing::Test {
  protected:
    TextureLoader() {
        platform.makeOffscreenContext(64, 64);
        edgeClampSupported = false;
    }

    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    GLuint texture = untouched;
};

enum class Kind { bmp, jpeg, png };

struct NameCase {
    const char* name;
    Kind kind;
};

std::vector<std::uint8_t> pngOfRows(int width,
                                    const std::vector<std::array<std::uint8_t, 3>>& rows) {
    int height = static_cast<int>(rows.size());
    std::vector<std::uint8_t> rgb = flipRows(rowsOf(width, rows), width, height, 3);
    return encodePng(width, height, PngForm{}, std::vector<unsigned>(rgb.begin(), rgb.end()));
}

std::vector<std::uint8_t> fileOfRows(Kind kind, int width,
                                     const std::vector<std::array<std::uint8_t, 3>>& rows) {
    if (kind == Kind::jpeg) return jpegOfRows(width, rows);
    if (kind == Kind::png) return pngOfRows(width, rows);
    return encodeBmp24(width, static_cast<int>(rows.size()), rowsOf(width, rows));
}

class DispatchedName : public TextureLoader, public testing::WithParamInterface<NameCase> {};

TEST_P(DispatchedName, LoadsFromDataWithTheNameInItsOwnCase) {
    std::vector<std::array<std::uint8_t, 3>> rows{{200, 10, 10}, {10, 10, 200}};
    writeFileBytes(std::string("data/") + GetParam().name, fileOfRows(GetParam().kind, 8, rows));

    EXPECT_EQ(loadTexture(GetParam().name, &texture), 1);
    EXPECT_NE(texture, untouched);
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_P(DispatchedName, MissingFileShowsTheReaderBoxesTitledWithThePath) {
    std::string path = std::string("data/") + GetParam().name;

    EXPECT_EQ(loadTexture(GetParam().name, &texture), 0);

    EXPECT_EQ(texture, untouched);
    bool jpeg = GetParam().kind == Kind::jpeg;
    ASSERT_EQ(platform.boxes.size(), jpeg ? 2u : 1u);
    const MessageBoxRecord& failure = platform.boxes.back();
    EXPECT_EQ(failure.text, loadFailureText);
    EXPECT_EQ(failure.caption, path);
    EXPECT_EQ(failure.icon, MessageIcon::error);
    EXPECT_EQ(failure.buttons, MessageButtons::ok);
    EXPECT_EQ(failure.owner, MessageOwner::none);
    if (jpeg) {
        EXPECT_EQ(platform.boxes[0].text, "Unable to load JPG File!");
        EXPECT_EQ(platform.boxes[0].caption, "Error");
        EXPECT_EQ(platform.boxes[0].owner, MessageOwner::mainWindow);
    }
}

// A case's name from the file it is about: letters and digits kept, every other character
// '_' ("a.JPG" gives a_JPG), so that ctest's names say which file a case reads.
std::string fileCaseName(const std::string& file) {
    std::string name;
    for (char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "empty" : name;
}

template <typename Case>
std::string nameCaseName(const testing::TestParamInfo<Case>& info) {
    return fileCaseName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DispatchedName,
    testing::Values(NameCase{"a.jpg", Kind::jpeg}, NameCase{"a.JPG", Kind::jpeg},
                    NameCase{"a.Jpeg", Kind::jpeg}, NameCase{"a.jpeg", Kind::jpeg},
                    NameCase{"a.bmp", Kind::bmp}, NameCase{"a.BMP", Kind::bmp},
                    NameCase{"x.jpg", Kind::jpeg}, NameCase{"x.bmp", Kind::bmp},
                    NameCase{"Stained.BMP", Kind::bmp}, NameCase{"photo.JPEG", Kind::jpeg},
                    NameCase{"a.png", Kind::png}, NameCase{"A.PNG", Kind::png}),
    nameCaseName<NameCase>);

class RefusedName : public TextureLoader, public testing::WithParamInterface<std::string> {};

TEST_P(RefusedName, GivesZeroWithoutMessageOrTextureName) {
    // The file is there, and a valid image, so nothing but the name is refused.
    writeFileBytes("data/" + GetParam(), encodeJpeg(8, 8, 3, makeImage(8, 8, 0), 90));

    EXPECT_EQ(loadTexture(GetParam().c_str(), &texture), 0);

    EXPECT_EQ(texture, untouched);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(nextTextureName(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
                         testing::Values("a", "a.b.jpg", "a.jpegs", "a.", ".jpg.bmp", "a.pngs"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return fileCaseName(info.param);
                         });

// The extension of a name with folders is that of its last part: a name that goes up with
// ".." loads when the file is there, and says so when it is not, instead of being dropped.
TEST_F(TextureLoader, NamesThatGoUpAFolderLoadOrSayWhyNot) {
    std::filesystem::create_directories("data/maps");
    writeFileBytes("data/maps/wood.bmp", encodeBmp24(2, 2, rowsOf(2, {{0, 255, 0}, {0, 255, 0}})));

    EXPECT_EQ(loadTexture("maps/../maps/wood.bmp", &texture), 1);
    EXPECT_TRUE(platform.boxes.empty());

    GLuint missing = untouched;
    EXPECT_EQ(loadTexture("../nowhere/wood.jpg", &missing), 0);
    ASSERT_FALSE(platform.boxes.empty());
    EXPECT_EQ(platform.boxes.back().caption, dataPath("../nowhere/wood.jpg"));
}

// A name can only match an extension when its dot is among the first 257 characters and at
// most 5 characters follow it, so the longest name that reaches a reader is 261 characters.
TEST_F(TextureLoader, OnlyADotWithinTheFirst257CharactersCounts) {
    std::string lastDot = std::string(256, 'b') + ".jpeg";  // dot at position 256
    std::string lateDot = std::string(257, 'c') + ".bmp";
    std::string overlong = std::string(300, 'd');

    EXPECT_EQ(loadTexture(lateDot.c_str(), &texture), 0);
    EXPECT_EQ(loadTexture(overlong.c_str(), &texture), 0);
    EXPECT_EQ(loadTexture(nullptr, &texture), 0);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(loadTexture(lastDot.c_str(), &texture), 0);

    // The name that fits reaches the JPEG reader, which finds no such file.
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].caption, "data/" + lastDot);
    EXPECT_EQ(texture, untouched);
}

TEST_F(TextureLoader, UnreadableImageShowsOnlyTheLoadFailureBox) {
    std::vector<std::uint8_t> bmp = encodeBmp24(4, 2, makeImage(4, 2, 0));
    bmp.resize(bmp.size() - 1);
    writeFileBytes("data/cut.bmp", bmp);

    EXPECT_EQ(loadTexture("cut.bmp", &texture), 0);

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, loadFailureText);
    EXPECT_EQ(platform.boxes[0].caption, "data/cut.bmp");
    EXPECT_EQ(texture, untouched);
    EXPECT_EQ(nextTextureName(), 1u);
}

TEST_F(TextureLoader, BmpTopEdgeLiesAtTextureCoordinateOne) {
    writeFileBytes(
        "data/a.bmp",
        encodeBmp24(4, 4, rowsOf(4, {{0, 0, 255}, {0, 0, 255}, {255, 0, 0}, {255, 0, 0}})));

    ASSERT_EQ(loadTexture("a.bmp", &texture), 1);
    Level level = readLevel(0);

    ASSERT_EQ(level.width, 4);
    ASSERT_EQ(level.height, 4);
    EXPECT_EQ(level.at(1, 0), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(level.at(1, 3), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(TextureLoader, JpegTopEdgeLiesAtTextureCoordinateOne) {
    std::vector<std::array<std::uint8_t, 3>> rows(16, {0, 0, 255});
    rows.resize(32, {255, 0, 0});  // bottom half blue, top half red
    writeFileBytes("data/a.jpg", jpegOfRows(64, rows));

    ASSERT_EQ(loadTexture("a.jpg", &texture), 1);
    Level level = readLevel(0);

    ASSERT_EQ(level.width, 64);
    ASSERT_EQ(level.height, 32);
    EXPECT_GT(level.at(10, 0)[2], 230);
    EXPECT_LT(level.at(10, 0)[0], 25);
    EXPECT_GT(level.at(10, 31)[0], 230);
    EXPECT_LT(level.at(10, 31)[2], 25);
}

// Rows of 3, 9 or 15 bytes are not a multiple of 4: read at the default alignment, every row
// after the first would start at the wrong byte and mix in its neighbour's colour. Widths 3 and
// 5 are also rescaled to 4 with the height kept, where GLU's own rescaling blackens the top row.
class OddWidth : public TextureLoader, public testing::WithParamInterface<int> {};

TEST_P(OddWidth, EveryRowKeepsItsColour) {
    std::vector<std::array<std::uint8_t, 3>> rows{
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    writeFileBytes("data/odd.bmp", encodeBmp24(GetParam(), 4, rowsOf(GetParam(), rows)));

    ASSERT_EQ(loadTexture("odd.bmp", &texture), 1);
    Level level = readLevel(0);

    ASSERT_EQ(level.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < level.width; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(level.at(x, y)[c], rows[y][c], 2) << "texel " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Widths, OddWidth, testing::Values(1, 3, 5),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Width" + std::to_string(info.param);
                         });

TEST_F(TextureLoader, RowAlignmentsAreRestoredAfterTheUpload) {
    writeFileBytes("data/odd.bmp", encodeBmp24(3, 2, makeImage(3, 2, 0)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_PACK_ALIGNMENT, 2);

    ASSERT_EQ(loadTexture("odd.bmp", &texture), 1);

    GLint unpack = 0;
    GLint pack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    EXPECT_EQ(unpack, 8);
    EXPECT_EQ(pack, 2);
}

class WrapMode : public TextureLoader, public testing::WithParamInterface<bool> {};

TEST_P(WrapMode, FollowsEdgeClampSupport) {
    writeFileBytes("data/a.bmp", encodeBmp24(4, 2, makeImage(4, 2, 0)));
    edgeClampSupported = GetParam();

    ASSERT_EQ(loadTexture("a.bmp", &texture), 1);

    GLint expected = GetParam() ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), expected);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), expected);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
}

INSTANTIATE_TEST_SUITE_P(EdgeClamp, WrapMode, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Supported" : "Missing";
                         });

TEST_F(TextureLoader, NonPowerOfTwoImageIsRescaledWithTheWholeMipmapChain) {
    writeFileBytes("data/wide.jpg", encodeJpeg(100, 60, 3, makeImage(100, 60, 0), 90));

    ASSERT_EQ(loadTexture("wide.jpg", &texture), 1);

    Level top = readLevel(0);
    auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    EXPECT_TRUE(powerOfTwo(top.width)) << top.width;
    EXPECT_TRUE(powerOfTwo(top.height)) << top.height;
    int levels = 0;
    for (int side = std::max(top.width, top.height); side > 1; side /= 2) ++levels;
    Level last = readLevel(levels);
    EXPECT_EQ(last.width, 1);
    EXPECT_EQ(last.height, 1);
}

TEST_F(TextureLoader, GreyAndCmykJpegsUploadAsRgb) {
    writeFileBytes("data/grey.jpg", encodeJpeg(4, 4, 1, std::vector<std::uint8_t>(16, 90), 100));
    writeFileBytes("data/cmyk.jpg", encodeJpeg(4, 4, 4, std::vector<std::uint8_t>(64, 255), 100));

    ASSERT_EQ(loadTexture("grey.jpg", &texture), 1);
    EXPECT_NEAR(readLevel(0).at(1, 1)[1], 90, 3);
    ASSERT_EQ(loadTexture("cmyk.jpg", &texture), 1);
    EXPECT_NEAR(readLevel(0).at(1, 1)[1], 255, 3);  // no ink at all: white
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace

namespace {

// The file's signature chooses the decoder, whatever its extension says.
class SignatureFirst : public TextureLoader, public testing::WithParamInterface<NameCase> {};

TEST_P(SignatureFirst, FileLoadsByWhatItHolds) {
    std::vector<std::array<std::uint8_t, 3>> rows(8, {250, 0, 0});
    rows.resize(16, {0, 0, 250});  // bottom half red, top half blue
    writeFileBytes(std::string("data/") + GetParam().name, fileOfRows(GetParam().kind, 16, rows));

    ASSERT_EQ(loadTexture(GetParam().name, &texture), 1);

    Level level = readLevel(0);
    EXPECT_GT(level.at(3, 0)[0], 220);
    EXPECT_GT(level.at(3, 15)[2], 220);
    EXPECT_TRUE(platform.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, SignatureFirst,
                         testing::Values(NameCase{"stained.bmp", Kind::png},
                                         NameCase{"photo.jpg", Kind::png},
                                         NameCase{"photo.png", Kind::jpeg},
                                         NameCase{"photo.bmp", Kind::jpeg},
                                         NameCase{"picture.jpg", Kind::bmp}),
                         nameCaseName<NameCase>);

// A file that cannot be decoded shows the one load-failure box; its line on standard error
// gives the absolute path and the reason.
struct UnreadableCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string reason;
};

class UnreadableImage : public TextureLoader, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableImage, ShowsTheLoadFailureBoxAndSaysWhyOnStandardError) {
    writeFileBytes(std::string("data/") + GetParam().name, GetParam().bytes);

    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTexture(GetParam().name, &texture), 0);
    std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, loadFailureText);
    EXPECT_EQ(platform.boxes[0].caption, std::string("data/") + GetParam().name);
    std::string absolute = (std::filesystem::current_path() / "data" / GetParam().name).string();
    EXPECT_EQ(printed, "lumevra: data/" + std::string(GetParam().name) + ": " + loadFailureText +
                           " (" + absolute + ": " + GetParam().reason + ")\n");
    EXPECT_EQ(texture, untouched);
    EXPECT_EQ(nextTextureName(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableImage,
    testing::Values(
        UnreadableCase{"damaged.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0, 2}, "Bogus marker length"},
        UnreadableCase{"text.jpg", {'t', 'e', 'x', 't'}, "Not a JPEG file: starts with 0x74 0x65"},
        UnreadableCase{"cut.bmp", {'B', 'M', 0, 0}, "truncated BMP file"},
        UnreadableCase{"inner.bmp",
                       encodeBmp(2, 2, makeImage(2, 2, 0), BmpLayout{24, true, false, 4}),
                       "unsupported BMP compression"},
        UnreadableCase{
            "cut.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, "truncated PNG file"}),
    nameCaseName<UnreadableCase>);

// A slide the program found itself fails in silence, with the reason for its caller: no box,
// not even the JPEG reader's own for a file that is gone, and nothing on standard error.
TEST_F(TextureLoader, AQuietSlideThatCannotBeLoadedShowsNothingAndGivesTheReason) {
    writeFileBytes("data/text.jpg", {'t', 'e', 'x', 't'});
    writeFileBytes("data/cut.bmp", {'B', 'M', 0, 0});
    writeFileText("data/notes.txt", "hello\n");
    std::filesystem::create_directory("data/folder.png");
    const std::pair<const char*, const char*> cases[] = {
        {"data/missing.jpg", "no such file"},
        {"data/text.jpg", "Not a JPEG file: starts with 0x74 0x65"},
        {"data/cut.bmp", "truncated BMP file"},
        {"data/notes.txt", "not a BMP, JPEG or PNG image"},
        {"data/folder.png", "is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        std::string said;
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadQuietSlideFile(path, &texture, said), 0) << path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << path;
        EXPECT_EQ(said, reason) << path;
    }
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(texture, untouched);
    EXPECT_EQ(nextTextureName(), 1u);
}

TEST_F(TextureLoader, AQuietSlideLoadsAsASquare) {
    writeFileBytes("data/wide.bmp", encodeBmp24(4, 2, makeImage(4, 2, 0)));
    std::string reason;
    ASSERT_EQ(loadQuietSlideFile("data/wide.bmp", &texture, reason), 1);
    Level level = readLevel(0);
    EXPECT_EQ(level.width, 4);
    EXPECT_EQ(level.height, 4);
}

TEST_F(TextureLoader, DirectoryNamedLikeAJpegIsAnUnreadableImage) {
    std::filesystem::create_directory("data/x.jpg");

    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTexture("x.jpg", &texture), 0);
    std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, loadFailureText);
    EXPECT_EQ(platform.boxes[0].caption, "data/x.jpg");
    EXPECT_NE(printed.find("x.jpg: is a directory)"), std::string::npos) << printed;
}

// The folder may be given with a trailing slash; the paths have one slash either way.
TEST_F(TextureLoader, NamesAreLookedUpInTheDataFolderSet) {
    std::filesystem::create_directory("pictures");
    writeFileBytes("pictures/a.bmp", encodeBmp24(4, 2, makeImage(4, 2, 0)));
    setDataFolder("pictures/");

    EXPECT_EQ(loadTexture("a.bmp", &texture), 1);
    EXPECT_EQ(loadTexture("b.bmp", &texture), 0);
    setDataFolder("data");

    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "pictures/b.bmp");
}

// A wide slide lies on a black square of its width, centred: rows above and below are black
// and the picture keeps its proportions, on the uploaded level as on every smaller one.
TEST_F(TextureLoader, NonSquareSlideIsCentredOnABlackSquare) {
    writeFileBytes(
        "data/wide.bmp",
        encodeBmp24(8, 4, rowsOf(8, {{255, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 0, 255}})));

    ASSERT_EQ(loadSlideTexture("wide.bmp", &texture), 1);

    Level level = readLevel(0);
    ASSERT_EQ(level.width, 8);
    ASSERT_EQ(level.height, 8);
    std::vector<std::array<int, 3>> column;
    for (int y = 0; y < 8; ++y) column.push_back(level.at(3, y));
    std::vector<std::array<int, 3>> expected = {{0, 0, 0},   {0, 0, 0},   {255, 0, 0}, {255, 0, 0},
                                                {0, 0, 255}, {0, 0, 255}, {0, 0, 0},   {0, 0, 0}};
    EXPECT_EQ(column, expected);
    Level half = readLevel(1);
    EXPECT_EQ(half.at(2, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(half.at(2, 3), (std::array<int, 3>{0, 0, 0}));
}

// A 32768 x 1 slide would be a square of 32768 x 32768 (3 GB) once padded; it is scaled down
// to the square's limit first, 8192 a side, and keeps its proportions: one grey row on black.
TEST_F(TextureLoader, LongThinSlideIsScaledDownBeforeItIsPadded) {
    writeFileBytes("data/thin.bmp", encodeBmp24(32768, 1, rowsOf(32768, {{128, 128, 128}})));

    ASSERT_EQ(loadSlideTexture("thin.bmp", &texture), 1);

    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 8192);
    EXPECT_EQ(height, 8192);
    // Level 10 is 8 x 8: the grey row, averaged with black, lies only in its middle rows.
    Level small = readLevel(10);
    ASSERT_EQ(small.width, 8);
    EXPECT_EQ(small.at(4, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_GT(small.at(4, 4)[0] + small.at(4, 3)[0], 0);
}

TEST(PadToSquare, TallImageGetsBlackColumnsLeftAndRightAndASquareStaysAsItIs) {
    TextureImage tall;
    tall.width = 1;
    tall.height = 4;
    tall.rowBytes = 3;
    tall.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    padToSquare(tall);

    ASSERT_EQ(tall.width, 4);
    ASSERT_EQ(tall.height, 4);
    EXPECT_EQ(tall.rowBytes, 12);
    std::vector<std::uint8_t> expected(48, 0);
    for (int y = 0; y < 4; ++y)
        for (int c = 0; c < 3; ++c)
            expected[y * 12 + 3 + c] = static_cast<std::uint8_t>(1 + 3 * y + c);
    EXPECT_EQ(tall.pixels, expected);

    TextureImage square = tall;
    padToSquare(square);
    EXPECT_EQ(square.pixels, tall.pixels);
}

// Texture names as model files written on Windows give them.
struct NameLookup {
    const char* written;
    const char* found;
};

class TextureName : public testing::TestWithParam<NameLookup> {
  protected:
    TemporaryWorkingDirectory directory;
    TextureName() {
        std::filesystem::create_directory("data/maps");
        for (const char* file :
             {"wood.jpg", "Marble.BMP", "maps/stone.png", "both.png", "BOTH.png"})
            writeFileText(std::string("data/") + file, "x");
    }
};

TEST_P(TextureName, IsResolvedInTheDataFolder) {
    EXPECT_EQ(resolveTextureName(GetParam().written), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TextureName,
    testing::Values(NameLookup{"wood.jpg", "wood.jpg"},              // as written
                    NameLookup{"maps/stone.png", "maps/stone.png"},  // as written, in a folder
                    NameLookup{"maps/Stone.png", "maps/stone.png"},  // every part, any case
                    NameLookup{"MAPS\\STONE.PNG", "maps/stone.png"},
                    NameLookup{".\\maps\\stone.png", "maps/stone.png"},
                    NameLookup{"./Maps/stone.png", "maps/stone.png"},
                    NameLookup{"WOOD.JPG", "wood.jpg"},  // written on Windows
                    NameLookup{"marble.bmp", "Marble.BMP"},
                    NameLookup{"C:\\maps\\wood.jpg", "wood.jpg"},  // a Windows path
                    NameLookup{"textures/wood.jpg", "wood.jpg"},
                    NameLookup{"..\\MAPS\\Wood.Jpg", "wood.jpg"},
                    NameLookup{"Both.PNG", "BOTH.png"},    // the first in byte order
                    NameLookup{"stone.png", "stone.png"},  // not looked for in sub-folders
                    NameLookup{"C:\\maps\\", "C:\\maps\\"},
                    NameLookup{"missing.jpg", "missing.jpg"}, NameLookup{"", ""}),
    [](const testing::TestParamInfo<NameLookup>& info) {
        return fileCaseName(info.param.written);
    });

TEST_F(TextureLoader, ModelTextureNamedTheWindowsWayLoadsAndAMissingOneKeepsItsMessages) {
    writeFileBytes("data/wood.bmp", encodeBmp24(4, 2, makeImage(4, 2, 0)));

    EXPECT_EQ(loadModelTexture("C:\\Maps\\WOOD.BMP", &texture), 1);
    EXPECT_TRUE(platform.boxes.empty());

    EXPECT_EQ(loadModelTexture("maps\\Missing.jpg", &texture), 0);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].caption, "data/maps\\Missing.jpg");
}

// The user's slide as the scene loads it: read once, its kind told, its bytes decoded.
int loadUserSlideAt(const char* path, GLuint* out) {
    FileBytes file = readBoundedFile(path, maxImageFileBytes);
    FileKind kind = fileKindOf(file.bytes.data(), file.bytes.size(), path);
    return loadUserSlideTexture(path, kind, file, out);
}

}  // namespace

// A user's path is dispatched by what the file holds, then by the last dot of its file name,
// whatever its folders hold; a file that is neither is refused with the load-failure box.
TEST_F(TextureLoader, UserPathsAreDispatchedByTheirFileNamesLastDot) {
    std::filesystem::create_directory("my.photos");
    std::vector<std::array<std::uint8_t, 3>> rows{{200, 10, 10}, {10, 10, 200}};
    writeFileBytes("my.photos/slide.v2.JPG", jpegOfRows(8, rows));
    writeFileBytes("my.photos/slide.v2.bmp", encodeBmp24(8, 2, rowsOf(8, rows)));
    writeFileBytes("my.photos/slide", encodeBmp24(8, 2, rowsOf(8, rows)));
    writeFileBytes("my.photos/notes", {'n', 'o', 't', 'e', 's'});

    EXPECT_EQ(loadUserSlideAt("my.photos/slide.v2.JPG", &texture), 1);
    EXPECT_EQ(loadUserSlideAt("my.photos/slide.v2.bmp", &texture), 1);
    EXPECT_EQ(loadUserSlideAt("my.photos/slide", &texture), 1);
    GLuint other = untouched;
    EXPECT_EQ(loadUserSlideAt("my.photos/notes", &other), 0);
    EXPECT_EQ(other, untouched);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, loadFailureText);
    EXPECT_EQ(platform.boxes[0].caption, "my.photos/notes");
}

// TGA is read only as a model's texture: given as the slide it is no image.
TEST_F(TextureLoader, ATgaGivenAsTheSlideIsRefusedAsNoImage) {
    TgaForm form;
    writeFileBytes("slide.tga", encodeTga(1, 1, form, {{10, 20, 30, 255}}));
    testing::internal::CaptureStderr();

    EXPECT_EQ(loadUserSlideAt("slide.tga", &texture), 0);

    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, untouched);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, loadFailureText);
    EXPECT_NE(told.find("slide.tga: not a BMP, JPEG or PNG image"), std::string::npos) << told;
}
