// A user's model is lit by the projector, not painted over: under a plain white slide a
// textured face shows its texture, and where no projector's light falls the model still shows
// its form, each face in the grey of its slope to the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "scene/lasting_state.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

// A cube of side 2 around the origin; every face takes the whole texture when `textured`.
std::string cubeObj(const std::string& header, bool textured) {
    std::string text = header;
    for (int i = 0; i < 8; ++i)
        text += "v " + std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
                std::to_string(i & 4 ? 1 : -1) + "\n";
    text += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    const char* faces[] = {"1 3 4 2", "5 6 8 7", "1 2 6 5", "3 7 8 4", "1 5 7 3", "2 4 8 6"};
    for (const char* face : faces) {
        text += "f";
        int corner = 1;
        for (const char* c = face; *c; ++c) {
            if (*c == ' ') continue;
            text += " " + std::string(1, *c) + (textured ? "/" + std::to_string(corner++) : "");
        }
        text += "\n";
    }
    return text;
}

// Red on the left half, blue on the right.
std::vector<std::uint8_t> twoColourBmp() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            rgb.insert(rgb.end(), x < 4 ? std::initializer_list<std::uint8_t>{200, 40, 40}
                                        : std::initializer_list<std::uint8_t>{40, 40, 200});
    return encodeBmp24(8, 8, rgb);
}

class UserModelLightTest : public UserModelSceneTest {
  protected:
    UserModelLightTest() : UserModelSceneTest("lumevra-light-") {}
    void SetUp() override {
        writeFileBytes("white.bmp", solidBmp(64, 255, 255, 255));
        writeFileBytes("black.bmp", solidBmp(64, 0, 0, 0));
        writeFileBytes("halves.bmp", twoColourBmp());
        writeFileText("halves.mtl", "newmtl halves\nKd 1 1 1\nmap_Kd halves.bmp\n");
        writeFileText("textured.obj", cubeObj("mtllib halves.mtl\nusemtl halves\n", true));
        writeFileText("plain.obj", cubeObj("", false));
    }
    // The picture after a few frames with `model` shown (or none) under `slide`, at the start
    // pose, the model turned so that three of its faces face the viewer. No shadow, so that the
    // pixels the model changes are its own.
    Picture show(const std::string& model, const std::string& slide) {
        return UserModelSceneTest::show(model, slide, {{30.0f, 40.0f, 0.0f}, {0, 0, 0}, false, {}});
    }

    // The model's pixels: those that differ from the same frame without it.
    static std::vector<Rgb> modelPixels(const Picture& with, const Picture& without) {
        std::vector<Rgb> pixels;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x)
                if (differs(with.at(x, y), without.at(x, y), 2)) pixels.push_back(with.at(x, y));
        return pixels;
    }
};

TEST_F(UserModelLightTest, TextureUnderAWhiteSlideShowsItsOwnColoursNotWhite) {
    Picture none = show("", "white.bmp");
    Picture with = show("textured.obj", "white.bmp");
    ASSERT_FALSE(with.rgb.empty());
    std::vector<Rgb> pixels = modelPixels(with, none);
    ASSERT_GT(pixels.size(), 20000u);
    std::size_t red = 0, blue = 0, white = 0;
    for (const Rgb& c : pixels) {
        red += c[0] > 2 * c[2] && c[0] > 100;
        blue += c[2] > 2 * c[0] && c[2] > 100;
        white += c[0] > 230 && c[1] > 230 && c[2] > 230;
    }
    // Both halves of the texture show in their own colours, bright, and nothing is white.
    EXPECT_GT(red, pixels.size() / 4);
    EXPECT_GT(blue, pixels.size() / 4);
    EXPECT_LT(white, pixels.size() / 100);
}

TEST_F(UserModelLightTest, OutsideEveryBeamFacesShowTheirSlopeInDifferentGreys) {
    Picture none = show("", "black.bmp");
    Picture with = show("plain.obj", "black.bmp");
    ASSERT_FALSE(with.rgb.empty());
    std::vector<Rgb> pixels = modelPixels(with, none);
    ASSERT_GT(pixels.size(), 20000u);
    // The three faces in view take three greys: the brightest and the darkest tenth of the
    // model lie well apart, and even the darkest is not black.
    std::vector<int> grey;
    for (const Rgb& c : pixels) grey.push_back(c[0] + c[1] + c[2]);
    std::sort(grey.begin(), grey.end());
    int dark = grey[grey.size() / 10];
    int bright = grey[grey.size() * 9 / 10];
    EXPECT_GT(dark, 3 * 30);
    EXPECT_GT(bright - dark, 3 * 25);
    // A grey model stays grey.
    for (const Rgb& c : pixels)
        ASSERT_LE(std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}), 8);
}

}  // namespace
