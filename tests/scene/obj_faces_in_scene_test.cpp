// OBJ models from other tools as the real scene draws them, facing the viewer: a face shaped
// like a ring keeps its hole (the room shows through it, shadow and all) and in wireframe
// shows its outline only; a face written as its outline walked many times looks as the face
// written once; a material named with spaces gives its colour; and lines and points alone
// draw in their material's colour in the model's slot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "scene/lasting_state.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_bytes.h"

namespace {

constexpr int centreX = screenWidth / 2, centreY = screenHeight / 2;

// A ring as one face, its outer circle counter-clockwise and its inner one back round the
// other way, facing +z.
std::string ringObj() {
    std::string obj = "mtllib ring.mtl\nusemtl brick red\n";
    const int segments = 48;
    for (double radius : {1.0, -0.75})
        for (int i = 0; i <= segments; ++i) {
            const double a = 2 * M_PI * i / segments;
            obj += "v " + std::to_string(std::fabs(radius) * std::cos(a)) + " " +
                   std::to_string(radius * std::sin(a)) + " 0\n";
        }
    obj += "f";
    for (int i = 1; i <= 2 * (segments + 1); ++i) obj += " " + std::to_string(i);
    return obj + "\n";
}

std::string squareObj(const std::string& header, int walks) {
    std::string obj = header + "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf";
    for (int i = 0; i < walks; ++i) obj += " 1 2 3 4";
    return obj + "\n";
}

// A slide of 8-texel squares in yellow and blue: nothing in it is red or green.
std::vector<std::uint8_t> checkerBmp() {
    const int side = 64;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if ((x / 8 + y / 8) % 2 == 0)
                rgb.insert(rgb.end(), {255, 255, 40});
            else
                rgb.insert(rgb.end(), {20, 20, 120});
        }
    return encodeBmp24(side, side, rgb);
}

// Pixels whose colour is plainly `channel` (0 red, 1 green) and little of the others.
int plainly(const Picture& picture, int channel) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.at(x, y);
            const int others = std::max(c[(channel + 1) % 3], c[(channel + 2) % 3]);
            count += c[channel] > 80 && c[channel] > 2 * others;
        }
    return count;
}

class ObjFacesInSceneTest : public UserModelSceneTest {
  protected:
    ObjFacesInSceneTest() : UserModelSceneTest("lumevra-obj-scene-") {}
    void SetUp() override {
        writeFileText("ring.mtl", "newmtl brick red\nKd 0.9 0.25 0.2\n");
        writeFileText("ring.obj", ringObj());
        writeFileText("plastic.mtl", "newmtl Hard Plastic\nKd 0.1 0.9 0.2\n");
        writeFileText("plastic.obj", squareObj("mtllib plastic.mtl\nusemtl Hard Plastic\n", 1));
        writeFileText("once.obj", squareObj("", 1));
        writeFileText("walked.obj", squareObj("", 60));
        writeFileText("lines.mtl", "newmtl signal red\nKd 1 0 0\n");
        std::string lines = "mtllib lines.mtl\nusemtl signal red\n";
        std::string points = lines;
        for (int i = 0; i < 11; ++i) {
            lines += "v " + std::to_string(i - 5) + " -5 0\nv " + std::to_string(i - 5) + " 5 0\n";
            lines += "l -2 -1\n";
        }
        for (int i = 0; i < 121; ++i)
            points += "v " + std::to_string(i % 11 - 5) + " " + std::to_string(i / 11 - 5) + " 0\n";
        points += "p";
        for (int i = 1; i <= 121; ++i) points += " " + std::to_string(i);
        writeFileText("lines.obj", lines);
        writeFileText("points.obj", points + "\n");
        writeFileBytes("checker.bmp", checkerBmp());
    }
    // The picture after a few frames with `model` shown (or none), facing the viewer, still.
    Picture show(const std::string& model, bool shadow, bool wireframe,
                 const std::string& slide = "") {
        Showing showing{{0, 0, 0}, {0, 0, 0}, shadow, {}};
        if (wireframe) showing.keys.push_back('P');
        return UserModelSceneTest::show(model, slide, showing);
    }
};

// Where the ring is drawn along the line right of the centre: the first and the last pixel
// that differ from the room alone.
std::pair<int, int> ringAlongRight(const Picture& with, const Picture& without) {
    int first = -1, last = -1;
    for (int x = centreX; x < screenWidth; ++x) {
        if (!differs(with.at(x, centreY), without.at(x, centreY), 8)) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first - centreX, last - centreX};
}

// The pixels between `from` and `to` pixels from the centre that differ from the room alone.
int differingBetween(const Picture& with, const Picture& without, double from, double to) {
    int count = 0;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) {
            const double r = std::hypot(x - centreX, y - centreY);
            if (r >= from && r <= to) count += differs(with.at(x, y), without.at(x, y), 2);
        }
    return count;
}

}  // namespace

TEST_F(ObjFacesInSceneTest, ARingFaceKeepsItsHoleFilledShadowedAndInWireframe) {
    const Picture room = show("", false, false);
    const Picture filled = show("ring.obj", false, false);
    ASSERT_FALSE(filled.rgb.empty());
    const auto [inner, outer] = ringAlongRight(filled, room);
    // The ring is drawn from three quarters of its outer radius out to it, and the room shows
    // through the hole as it is without the ring.
    ASSERT_GT(inner, 40);
    EXPECT_NEAR(double(inner) / outer, 0.75, 0.03);
    EXPECT_EQ(differingBetween(filled, room, 0, inner - 3), 0);
    // Its shadow on the wall behind, larger than the ring (the light stands nearer than the
    // viewer), is a ring too: the wall seen through the hole is lit.
    const Picture roomShadowed = show("", true, false);
    const Picture shadowed = show("ring.obj", true, false);
    EXPECT_EQ(differingBetween(shadowed, roomShadowed, 0, inner - 3), 0);
    EXPECT_GT(differingBetween(shadowed, roomShadowed, outer + 3, outer + 10), 1000);
    // In wireframe only the two circles show: nothing between them, nor inside the hole.
    const Picture roomLines = show("", false, true);
    const Picture lines = show("ring.obj", false, true);
    EXPECT_EQ(differingBetween(lines, roomLines, inner + 3, outer - 3), 0);
    EXPECT_EQ(differingBetween(lines, roomLines, 0, inner - 3), 0);
    EXPECT_GT(differingBetween(lines, roomLines, outer - 3, outer + 3), 100);
}

// The white wedge of a face written with its corner list repeated came from its pieces laid
// over each other, each adding its colour again in the additive pass: cut whole, it is the
// square once, lit and coloured as the square written once.
TEST_F(ObjFacesInSceneTest, AFaceWalkingItsOutlineManyTimesLooksAsTheFaceOnce) {
    const Picture room = show("", true, false);
    const Picture once = show("once.obj", true, false);
    const Picture walked = show("walked.obj", true, false);
    EXPECT_GT(difference(once, room).count, 20000);
    EXPECT_EQ(difference(walked, once, 2).count, 0);
}

TEST_F(ObjFacesInSceneTest, AMaterialNamedWithSpacesGivesItsColour) {
    const Picture room = show("", true, false, "checker.bmp");
    const Picture plastic = show("plastic.obj", true, false, "checker.bmp");
    EXPECT_EQ(plainly(room, 1), 0);
    EXPECT_GT(plainly(plastic, 1), 20000);
}

TEST_F(ObjFacesInSceneTest, LinesAndPointsAloneDrawInTheirColourInTheSlot) {
    const Picture room = show("", true, false, "checker.bmp");
    EXPECT_EQ(plainly(room, 0), 0);
    for (const char* model : {"lines.obj", "points.obj"}) {
        SCOPED_TRACE(model);
        const Picture strokes = show(model, true, false, "checker.bmp");
        ASSERT_FALSE(strokes.rgb.empty());
        EXPECT_GT(plainly(strokes, 0), 1000);
        // All of them within the slot around the centre of the screen.
        const Difference d = difference(strokes, room, 8);
        EXPECT_NEAR(d.centreX(), centreX, 10);
        EXPECT_NEAR(d.centreY(), centreY, 10);
    }
}
