// How a user's model finds and makes its textures: a name is followed along the relative path it
// gives, in any case, beside the model and then in the data folder, with the old fallbacks after
// it; each file is made once, whatever name leads to it; each name that cannot be used is told
// once; and the wrap asked for is the one the texture samples with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data_folder.h"
#include "gfx/texture_loader.h"
#include "tests/gfx/image_fixtures.h"
#include "tests/support/test_platform.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

std::vector<std::uint8_t> plainBmp(const Rgb& colour) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 4; ++i) rgb.insert(rgb.end(), colour.begin(), colour.end());
    return encodeBmp24(2, 2, rgb);
}

Rgb firstTexel(GLuint texture) {
    std::vector<std::uint8_t> texels(2 * 2 * 3);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return {texels[0], texels[1], texels[2]};
}

GLint wrapOf(GLuint texture, GLenum axis) {
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, axis, &wrap);
    return wrap;
}

const Rgb stone = {0, 200, 0};
const Rgb oak = {0, 0, 200};
const Rgb wood = {200, 0, 0};

class ModelTextureSearchTest : public testing::Test {
  protected:
    ModelTextureSearchTest() {
        platform.makeOffscreenContext(8, 8);
        setDataFolder("data");
        std::filesystem::create_directories("models/maps");
        std::filesystem::create_directories("data/Grain");
        writeFileBytes("models/maps/stone.bmp", plainBmp(stone));
        writeFileBytes("data/Grain/oak.bmp", plainBmp(oak));
        writeFileBytes("data/wood.bmp", plainBmp(wood));
    }
    ~ModelTextureSearchTest() override {
        glFinish();
        edgeClampSupported = false;
    }

    TestPlatform platform;
    TemporaryWorkingDirectory directory;
    ModelTextureSearch search{"models/box.3ds"};
};

TEST_F(ModelTextureSearchTest, ANameIsFollowedAlongItsWholePathInAnyCase) {
    const struct {
        const char* name;
        Rgb found;
    } cases[] = {
        {"maps/stone.bmp", stone},  // as written
        {"maps/Stone.bmp", stone},  // the last part in another case
        {"MAPS/STONE.BMP", stone},  // every part
        {"./maps/stone.bmp", stone},      {".\\maps\\stone.bmp", stone},
        {"maps\\Stone.BMP", stone},       {"Maps/../MAPS/stone.bmp", stone},
        {"grain\\OAK.bmp", oak},           // the data folder, after beside the model
        {"textures/wood.bmp", wood},       // the last part, as written
        {"C:\\Textures\\WOOD.BMP", wood},  // the last part, in any case
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        GLuint texture = 0;
        ASSERT_EQ(search.load(c.name, &texture), 1) << c.name;
        EXPECT_EQ(firstTexel(texture), c.found) << c.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The many names of one file, and a link to it, give one texture; another wrap is another.
TEST_F(ModelTextureSearchTest, EachFileIsMadeOnceForEachWrapWhateverNameLeadsToIt) {
    std::filesystem::create_symlink("maps/stone.bmp", "models/link.bmp");
    GLuint first = 0;
    ASSERT_EQ(search.load("maps/stone.bmp", &first), 1);
    for (const char* name : {"maps/stone.bmp", "MAPS\\STONE.BMP", "./maps/Stone.bmp", "link.bmp"}) {
        GLuint again = 0;
        ASSERT_EQ(search.load(name, &again), 1) << name;
        EXPECT_EQ(again, first) << name;
    }
    GLuint mirrored = 0;
    ASSERT_EQ(search.load("maps/stone.bmp", &mirrored, TextureWrap::mirroredRepeat), 1);
    EXPECT_NE(mirrored, first);
    EXPECT_EQ(wrapOf(first, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(wrapOf(mirrored, GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
}

TEST_F(ModelTextureSearchTest, AModelTextureSamplesWithTheWrapAskedFor) {
    const struct {
        TextureWrap wrap;
        bool edgeClamp;
        GLint expected;
    } cases[] = {
        {TextureWrap::repeat, false, GL_REPEAT},
        {TextureWrap::mirroredRepeat, false, GL_MIRRORED_REPEAT},
        {TextureWrap::edge, true, GL_CLAMP_TO_EDGE},
        {TextureWrap::edge, false, GL_CLAMP},
    };
    for (const auto& c : cases) {
        edgeClampSupported = c.edgeClamp;
        ModelTextureSearch fresh("models/box.3ds");
        GLuint texture = 0;
        ASSERT_EQ(fresh.load("maps/stone.bmp", &texture, c.wrap), 1);
        EXPECT_EQ(wrapOf(texture, GL_TEXTURE_WRAP_S), c.expected);
        EXPECT_EQ(wrapOf(texture, GL_TEXTURE_WRAP_T), c.expected);
    }
}

TEST(MirroredRepeat, IsOfferedFromGlOneFourOrByItsExtension) {
    const struct {
        const char* version;
        const char* extensions;
        bool offered;
    } cases[] = {
        {"1.1 Mesa", "GL_EXT_texture", false},
        {"1.3", "GL_ARB_multitexture GL_ARB_texture_mirrored_repeat", true},
        {"1.2", "GL_IBM_texture_mirrored_repeat", true},
        {"1.3", "GL_ARB_texture_mirrored_repeatX", false},
        {"1.4", "", true},
        {"2.1 Mesa 22.3.6", nullptr, true},
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offersMirroredRepeat(c.version, c.extensions), c.offered)
            << (c.version ? c.version : "none") << " / " << (c.extensions ? c.extensions : "none");
}

// Two names of one damaged PNG, a file of no image kind and a name of none: each name is told
// once, with its cause.
TEST_F(ModelTextureSearchTest, EachNameThatCannotBeUsedIsToldOnce) {
    writeFileText("models/notes.png", "not an image");
    writeFileText("models/notes.txt", "not an image");
    testing::internal::CaptureStderr();
    GLuint texture = 0;
    for (int i = 0; i < 2; ++i)
        for (const char* name : {"notes.png", "NOTES.PNG", "notes.txt", "gone.png"})
            EXPECT_EQ(search.load(name, &texture), 0) << name;
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, 0u);
    for (const char* name : {"\"notes.png\"", "\"NOTES.PNG\"", "\"notes.txt\"", "\"gone.png\""}) {
        ASSERT_NE(told.find(name), std::string::npos) << told;
        EXPECT_EQ(told.find(name), told.rfind(name)) << told;
    }
    EXPECT_NE(told.find("notes.png: not a PNG file"), std::string::npos) << told;
    EXPECT_NE(told.find("notes.txt: not a BMP, JPEG, PNG or TGA image"), std::string::npos) << told;
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(ModelTextureSearchTest, DeletingTexturesDeletesEachNameOnceAndSkipsNone) {
    GLuint names[2] = {};
    glGenTextures(2, names);
    for (GLuint name : names) {
        glBindTexture(GL_TEXTURE_2D, name);  // a bound name is a texture
        ASSERT_TRUE(glIsTexture(name));
    }
    deleteTexturesOnce({names[0], 0, names[1], names[0], 0, names[1]});
    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
