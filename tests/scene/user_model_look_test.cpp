// A model the user brings, as the real scene draws it at the start pose: in its own colours,
// lit, with the projected slide plainly on it, and hardly any pure white, in fill and with
// lighting off alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "scene/lasting_state.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/model_3ds_writer.h"

namespace {

// A cube of side 2 around the origin, as OBJ statements; `vertexColours` gives each corner a
// colour of its own.
std::string cubeObj(const std::string& header, bool vertexColours) {
    std::string text = header;
    for (int i = 0; i < 8; ++i) {
        text += "v " + std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
                std::to_string(i & 4 ? 1 : -1);
        if (vertexColours) text += i & 1 ? " 0.9 0.2 0.1" : " 0.1 0.3 0.9";
        text += "\n";
    }
    return text + "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}

// One square of side 2 facing the viewer, on layer 0, with an optional colour pair and layer
// table in front of it.
std::string squareDxf(const std::string& tables, const std::string& colour) {
    return "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
           "0\n3DFACE\n8\n0\n" + colour +
           "10\n-1\n20\n-1\n30\n0\n11\n1\n21\n-1\n31\n0\n12\n1\n22\n1\n32\n0\n13\n-"
           "1\n23\n1\n33\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

std::vector<std::uint8_t> cube3ds() {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    return encodeModel3ds({{"cube",
                            corners,
                            {{0, 2, 1},
                             {1, 2, 3},
                             {4, 5, 6},
                             {5, 7, 6},
                             {0, 1, 4},
                             {1, 5, 4},
                             {2, 6, 3},
                             {3, 6, 7},
                             {0, 4, 2},
                             {2, 4, 6},
                             {1, 3, 5},
                             {3, 7, 5}},
                            {},
                            "paint"}},
                          {{"paint", {60, 160, 90}, ""}});
}

// A slide of 8-texel squares in two colours, and the same with the colours swapped.
std::vector<std::uint8_t> checkerBmp(bool swapped) {
    const int side = 64;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool first = ((x / 8 + y / 8) % 2 == 0) != swapped;
            if (first)
                rgb.insert(rgb.end(), {255, 255, 40});
            else
                rgb.insert(rgb.end(), {20, 20, 120});
        }
    return encodeBmp24(side, side, rgb);
}

struct Region {
    std::vector<int> pixels;  // indices of the model's pixels
    int white = 0;            // of them, pure white
};

class UserModelLookTest : public UserModelSceneTest {
  protected:
    UserModelLookTest() : UserModelSceneTest("lumevra-look-") {}
    void SetUp() override {
        writeFileBytes("a.bmp", checkerBmp(false));
        writeFileBytes("b.bmp", checkerBmp(true));
        writeFileText("kd.mtl", "newmtl paint\nKd 0.8 0.3 0.2\n");
        writeFileText("kd.obj", cubeObj("mtllib kd.mtl\nusemtl paint\n", false));
        writeFileText("colours.obj", cubeObj("", true));
        writeFileText("plain.obj", cubeObj("", false));
        writeFileText("red.dxf", squareDxf("", "62\n1\n"));
        writeFileText("table.dxf", squareDxf("0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n62\n5\n", ""));
        writeFileBytes("paint.3ds", cube3ds());
    }
    // The picture after a few frames of the scene with `model` shown (or none) and `slide`
    // projected, at the start pose. The model's shadow is left off, so that the pixels the
    // model changes are its own and not those of its shadow on the wall.
    Picture show(const std::string& model, const std::string& slide, bool lightingOff) {
        Showing showing;
        if (lightingOff) showing.keys.push_back('L');
        return UserModelSceneTest::show(model, slide, showing);
    }

    // Where the model is: the pixels that differ from the same frame without it.
    static Region regionOf(const Picture& with, const Picture& without) {
        Region region;
        for (int i = 0; i < with.width * with.height; ++i) {
            int x = i % with.width, y = i / with.width;
            if (!differs(with.at(x, y), without.at(x, y), 2)) continue;
            region.pixels.push_back(i);
            if (with.at(x, y) == Rgb{255, 255, 255}) ++region.white;
        }
        return region;
    }
};

TEST_F(UserModelLookTest, OwnColoursLieUnderTheSlideWithHardlyAnyPureWhite) {
    for (bool lightingOff : {false, true}) {
        Picture none = show("", "a.bmp", lightingOff);
        Picture stainedNone = show("", "", lightingOff);
        for (const char* model :
             {"kd.obj", "colours.obj", "plain.obj", "red.dxf", "table.dxf", "paint.3ds"}) {
            SCOPED_TRACE(std::string(model) + (lightingOff ? ", lighting off" : ""));
            Picture onA = show(model, "a.bmp", lightingOff);
            Picture onB = show(model, "b.bmp", lightingOff);
            ASSERT_FALSE(onA.rgb.empty());
            Region region = regionOf(onA, none);
            // The model fills the slot: a large part of the screen.
            ASSERT_GT(region.pixels.size(), 30000u);
            // The slide's squares show on it: swapping their colours changes most of it.
            std::size_t changed = 0;
            for (int i : region.pixels) {
                int x = i % screenWidth, y = i / screenWidth;
                changed += differs(onA.at(x, y), onB.at(x, y), 30);
            }
            EXPECT_GT(changed, region.pixels.size() / 2);
            // Under the shipped slide at most a few per cent of it is pure white.
            Region stained = regionOf(show(model, "", lightingOff), stainedNone);
            EXPECT_LT(stained.white, static_cast<int>(stained.pixels.size() / 25));
        }
    }
}

}  // namespace
