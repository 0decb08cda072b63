// A user's DXF as the real scene draws it, facing the camera: a concave face shows the room
// through its notch, filled and in wireframe, where wireframe shows no cut across it; and a
// file of lines alone shows its lines in their colour in the model's slot.
#include <gtest/gtest.h>

#include <string>

#include "core/data_folder.h"
#include "core/load_failed.h"
#include "scene/lasting_state.h"
#include "tests/scene/scene_fixture.h"
#include "tools/writers/file_bytes.h"

namespace {

// An arrowhead pointing up, in colour 1 (red), with its notch at its second corner: from
// (0, 0) to (2, 1) to (4, 0) to (2, 4), in the x-y plane that faces the camera at the start.
const std::string arrowheadDxf =
    "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n62\n1\n"
    "10\n0\n20\n0\n30\n0\n11\n2\n21\n1\n31\n0\n12\n4\n22\n0\n32\n0\n13\n2\n23\n4\n33\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Two red lines from corner to corner of a square, and nothing else.
const std::string crossDxf =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n62\n1\n10\n-1\n20\n-1\n30\n0\n11\n1\n21\n1\n31\n0\n"
    "0\nLINE\n8\n0\n62\n1\n10\n-1\n20\n1\n30\n0\n11\n1\n21\n-1\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

class DxfUserShapesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFileText("arrowhead.dxf", arrowheadDxf);
        writeFileText("cross.dxf", crossDxf);
    }
    void TearDown() override {
        scene.reset();
        resetProcessState();
    }

    // The picture after a few frames with `model` shown (or none), standing still face-on to
    // the camera, unlit and without its shadow, so that the pixels the model changes are its own.
    Picture show(const std::string& model, bool wireframe) {
        scene.reset();
        resetProcessState();
        lasting.rotationSpeed = {0.0f, 0.0f, 0.0f};
        lasting.rotationAngle = {0.0f, 0.0f, 0.0f};
        setDataFolder((directory.previous / "data").string());
        platform.makeOffscreenContext(screenWidth, screenHeight);
        lasting.userFiles.model = model;
        lasting.modelIndex = model.empty() ? noModel : userModelIndex;
        scene = std::make_unique<Scene>();
        if (loadFailed) return {};
        scene->shadowOn = false;
        inputState.keys['L'] = 1;
        if (wireframe) inputState.keys['P'] = 1;
        for (int i = 0; i < 3; ++i) {
            platform.counterValue += platform.frequency / 100;
            scene->runFrame();
        }
        return Picture::read(screenWidth, screenHeight);
    }

    TemporaryDirectory directory{"lumevra-dxf-shapes-"};
    TestPlatform platform;
    std::unique_ptr<Scene> scene;
};

// Red under the projected image and the glass pane's own faint image: red well above the
// other two.
bool reddish(const Rgb& c) {
    return c[0] > c[1] + 30 && c[0] > c[2] + 30;
}

// The pixel of the arrowhead's point (x, y), from the box its pixels fill: the face stands
// square to the camera, so the picture of it is the face scaled and moved.
struct FaceBox {
    Difference box;
    int x(double at) const { return static_cast<int>(box.left + (box.right - box.left) * at / 4); }
    int y(double at) const {
        return static_cast<int>(box.bottom + (box.top - box.bottom) * at / 4);
    }
};

}  // namespace

TEST_F(DxfUserShapesTest, AConcaveFaceShowsTheRoomThroughItsNotch) {
    Picture room = show("", false);
    Picture filled = show("arrowhead.dxf", false);
    ASSERT_FALSE(filled.rgb.empty());
    FaceBox face{difference(filled, room)};
    ASSERT_GT(face.box.right - face.box.left, 100);

    // Below the notch, inside the four corners' outline: the room, as without the model.
    EXPECT_FALSE(differs(filled.at(face.x(2), face.y(0.5)), room.at(face.x(2), face.y(0.5)), 2));
    // In the face, on either side of the notch and above the light's sprite: red.
    for (const auto& [x, y] : {std::pair{1.0, 1.0}, {3.0, 1.0}, {2.0, 3.3}})
        EXPECT_TRUE(reddish(filled.at(face.x(x), face.y(y)))) << x << ", " << y;
}

TEST_F(DxfUserShapesTest, InWireframeAConcaveFaceShowsItsOutlineAndNoCut) {
    Picture filled = show("arrowhead.dxf", false);
    FaceBox face{difference(filled, show("", false))};
    Picture room = show("", true);
    Picture outline = show("arrowhead.dxf", true);
    ASSERT_FALSE(outline.rgb.empty());

    auto shownNear = [&](double x, double y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (differs(outline.at(face.x(x) + dx, face.y(y) + dy),
                            room.at(face.x(x) + dx, face.y(y) + dy), 2))
                    return true;
        return false;
    };
    // The cut runs from the notch (2, 1) to the point (2, 4).
    EXPECT_FALSE(shownNear(2, 2.5));
    // The middles of the four edges.
    for (const auto& [x, y] : {std::pair{1.0, 0.5}, {3.0, 0.5}, {3.0, 2.0}, {1.0, 2.0}})
        EXPECT_TRUE(shownNear(x, y)) << x << ", " << y;
}

TEST_F(DxfUserShapesTest, AFileOfLinesShowsThemInTheirColourInTheModelSlot) {
    Picture room = show("", false);
    Picture lines = show("cross.dxf", false);
    ASSERT_FALSE(lines.rgb.empty());

    Difference changed = difference(lines, room);
    int red = 0;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            red += differs(lines.at(x, y), room.at(x, y), 2) && reddish(lines.at(x, y));
    // The two diagonals of the slot's square, two pixels wide and over 200 long, nearly all red,
    // in a box across the middle of the window.
    EXPECT_GT(changed.right - changed.left, 200);
    EXPECT_GT(changed.top - changed.bottom, 200);
    EXPECT_GT(red, 600);
    EXPECT_GT(red, changed.count * 9 / 10);
}
