// The viewer camera: reset pose and look-at view, frame-rate independent flight, mouse look
// about the held centre point, the level turn and its pole guards.
#include "camera/camera.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/input_focus.h"
#include "core/input_state.h"
#include "core/settings.h"
#include "core/vector_math.h"
#include "core/virtual_keys.h"
#include "tests/support/test_platform.h"

namespace {

// Checks how the camera moves, turns and handles the pointer, against a platform that records the
// cursor's position and warps. A test sets keys in the global input state or shifts the cursor
// from the window's centre, calls update with a frame rate, and compares position and axes with
// values worked out by hand. Update moves along the old axes first, then turns by the cursor's
// distance from the centre and puts the cursor back, provided the window has the focus and is not
// minimised. The fixture resets the global settings, input and focus.
constexpr float tolerance = 1e-5f;

// Each component is checked by itself, so a failure shows which one is off. `what` names the table
// case in the message.
void expectVector(const Vector3& v, float x, float y, float z, const char* what = "") {
    EXPECT_NEAR(v.x, x, tolerance) << what;
    EXPECT_NEAR(v.y, y, tolerance) << what;
    EXPECT_NEAR(v.z, z, tolerance) << what;
}

// `platform` is declared last but is still constructed before the constructor's body runs, so the
// body can already make the GL context on it.
class CameraTest : public ::testing::Test {
  protected:
    CameraTest() {
        settings = Settings{};
        inputState = InputState{};
        inputFocus = InputFocus{};
        // The window at the top left corner of the screen, with the configured client size.
        platform.makeOffscreenContext(800, 600);
        // glLoadIdentity and glTranslatef work on whichever matrix is current. The view test calls
        // them and then reads the modelview matrix, so that one must be selected.
        glMatrixMode(GL_MODELVIEW);
    }
    // Held keys and a lost focus would otherwise pass to later tests in the same process,
    // including those that do not use this fixture.
    ~CameraTest() override {
        inputState = InputState{};
        inputFocus = InputFocus{};
    }

    // The cursor as the user left it before the frame, relative to the window's centre.
    void moveCursorBy(int dx, int dy) {
        // The halving is integer division. For a window at x = 100 that is 640 wide, the cursor
        // goes to 100 + 320 + dx = 420 + dx.
        platform.cursorX = platform.windowX + platform.clientWidth / 2 + dx;
        platform.cursorY = platform.windowY + platform.clientHeight / 2 + dy;
    }

    TestPlatform platform;
};

TEST_F(CameraTest, ConstructionResetsAndCentresTheCursor) {
    // Starts away from the centre, so that the 400 expected below can only come from the
    // constructor.
    platform.cursorX = 5;
    Camera camera;
    expectVector(camera.position, 0, 0, 8);
    expectVector(camera.direction, 0, 0, -1);
    expectVector(camera.up, 0, 1, 0);
    expectVector(camera.right, 1, 0, 0);
    EXPECT_EQ(platform.cursorX, 400);
    EXPECT_EQ(platform.cursorY, 300);
}

TEST_F(CameraTest, ApplyLoadsTheLookAtView) {
    Camera camera;
    glLoadIdentity();
    glTranslatef(1, 2, 3);  // apply replaces whatever was there
    camera.apply();
    Matrix4 m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    // GL stores matrices by columns, so the last four numbers are the translation. A camera at z =
    // 8 looking along -z moves the world by -8.
    const Matrix4 expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -8, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], tolerance) << i;
}

// The key list is not copied: an initializer_list only refers to an array that lives as long as
// the table it is written in. A case must not be kept beyond that table.
struct MoveCase {
    const char* name;
    std::initializer_list<int> keys;
    Vector3 position;
};

// At 50 frames a second one frame moves 0.1, so Up goes from z = 8 to 7.9. With Shift it is a
// fifth of that, 0.02, which gives 7.98. Keys on different axes add up without being scaled to a
// common length.
TEST_F(CameraTest, KeysMoveAlongTheCameraAxesAtFiftyFramesASecond) {
    const MoveCase cases[] = {
        {"Up", {VK_UP}, {0, 0, 7.9f}},
        {"Up with Shift", {VK_UP, VK_SHIFT}, {0, 0, 7.98f}},
        {"left button", {VK_LBUTTON}, {0, 0, 7.9f}},
        {"Down", {VK_DOWN}, {0, 0, 8.1f}},
        {"right button", {VK_RBUTTON}, {0, 0, 8.1f}},
        {"Up and Down cancel", {VK_UP, VK_DOWN}, {0, 0, 8}},
        {"Home", {VK_HOME}, {0, 0.1f, 8}},
        {"End", {VK_END}, {0, -0.1f, 8}},
        {"Insert", {VK_INSERT}, {0.1f, 0, 8}},
        {"Delete", {VK_DELETE}, {-0.1f, 0, 8}},
        {"Home, Insert and Up", {VK_HOME, VK_INSERT, VK_UP}, {0.1f, 0.1f, 7.9f}},
    };
    for (const MoveCase& c : cases) {
        // A new camera for each case, so that the steps do not add up from one to the next.
        Camera camera;
        inputState = InputState{};
        for (int key : c.keys) inputState.keys[key] = 1;
        camera.update(50.0f, readCameraKeys());
        expectVector(camera.position, c.position.x, c.position.y, c.position.z, c.name);
        expectVector(camera.direction, 0, 0, -1, c.name);
    }
}

TEST_F(CameraTest, UnusableFrameRatesDoNotMoveTheCamera) {
    // The step shrinks as the rate grows: 0.1 at 50, 1 at 5. Dividing by zero or NaN would put
    // infinity or NaN into the pose for good, and a negative rate would move backwards.
    const float rates[] = {0.0f, -0.0f, -50.0f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    inputState.keys[VK_UP] = 1;
    inputState.keys[VK_HOME] = 1;
    inputState.keys[VK_RIGHT] = 1;
    inputState.keys[VK_NEXT] = 1;
    for (float rate : rates) {
        Camera camera;
        camera.update(rate, readCameraKeys());
        expectVector(camera.position, 0, 0, 8, "position");
        expectVector(camera.direction, 0, 0, -1, "direction");
    }
}

TEST_F(CameraTest, MouseMotionTurnsAndTheCursorReturnsToTheCentre) {
    Camera right;
    // 100 pixels make a yaw of 0.5, or 0.005 per pixel. Half of the right vector is added to the
    // direction, (0.5, 0, -1), and scaled to length 1: about (0.447, 0, -0.894).
    moveCursorBy(100, 0);
    right.update(50.0f, readCameraKeys());
    // A yaw of 0.5: arctan 0.5 = 26.57 degrees to the right, towards +x.
    expectVector(right.direction, std::sin(std::atan(0.5f)), 0, -std::cos(std::atan(0.5f)));
    expectVector(right.right, std::cos(std::atan(0.5f)), 0, std::sin(std::atan(0.5f)));
    EXPECT_EQ(platform.cursorX, 400);
    EXPECT_EQ(platform.cursorY, 300);

    Camera down;
    moveCursorBy(0, 100);
    down.update(50.0f, readCameraKeys());
    // By the same sum the y part is about -0.447, so -0.4 leaves some margin.
    EXPECT_LT(down.direction.y, -0.4f);  // pitch -0.5: looking down
    EXPECT_NEAR(down.direction.x, 0.0f, tolerance);
    EXPECT_LT(down.up.z, 0.0f);  // up leans forward, along the view
}

TEST_F(CameraTest, OddWindowWidthKeepsAStillMouseStill) {
    // Half of 801 is 400.5, but a cursor stands on whole pixels. If the centre kept its fraction,
    // a still mouse would seem half a pixel off and turn the view in every frame.
    platform.clientWidth = 801;
    platform.clientHeight = 601;
    Camera camera;
    EXPECT_EQ(platform.cursorX, 400);
    EXPECT_EQ(platform.cursorY, 300);
    camera.update(50.0f, readCameraKeys());
    expectVector(camera.direction, 0, 0, -1);
    EXPECT_EQ(platform.cursorX, 400);
}

TEST_F(CameraTest, CentrePointIsTheMiddleOfTheWindowWhereverItIs) {
    platform.windowX = 100;
    platform.windowY = 50;
    platform.clientWidth = 640;
    platform.clientHeight = 480;
    Camera camera;
    // 100 + 640 / 2 = 420 and 50 + 480 / 2 = 290, in screen coordinates.
    EXPECT_EQ(platform.cursorX, 420);
    EXPECT_EQ(platform.cursorY, 290);

    moveCursorBy(100, 0);
    camera.update(50.0f, readCameraKeys());
    expectVector(camera.direction, std::sin(std::atan(0.5f)), 0, -std::cos(std::atan(0.5f)));
    EXPECT_EQ(platform.cursorX, 420);
    EXPECT_EQ(platform.cursorY, 290);
}

TEST_F(CameraTest, PointerAtRestIsNotPutBack) {
    Camera camera;
    // Taken after construction, which may itself have moved the pointer to the centre.
    int warps = platform.cursorWarps;
    for (int frame = 0; frame < 3; ++frame) camera.update(50.0f, readCameraKeys());
    EXPECT_EQ(platform.cursorWarps, warps);
    expectVector(camera.direction, 0, 0, -1);

    moveCursorBy(10, 0);
    camera.update(50.0f, readCameraKeys());
    // One frame with motion costs exactly one warp.
    EXPECT_EQ(platform.cursorWarps, warps + 1);
}

struct PointerLoss {
    const char* name;
    bool focused;
    bool minimized;
};

TEST_F(CameraTest, WithoutTheFocusOrMinimisedThePointerIsNeitherReadNorMoved) {
    const PointerLoss losses[] = {
        {"focus lost", false, false}, {"minimised", true, true}, {"both", false, true}};
    for (const PointerLoss& loss : losses) {
        SCOPED_TRACE(loss.name);
        // Restores the focus before the camera is made, since the previous case left it lost. The
        // camera thus centres the pointer first and loses it afterwards.
        inputFocus = InputFocus{};
        Camera camera;
        int warps = platform.cursorWarps;
        inputFocus.focused = loss.focused;
        inputFocus.minimized = loss.minimized;

        // Puts the pointer at 400 + 200 = 600 and 300 - 150 = 150, where it must still be after
        // two updates.
        moveCursorBy(200, -150);
        camera.update(50.0f, readCameraKeys());
        camera.update(50.0f, readCameraKeys());

        expectVector(camera.direction, 0, 0, -1);
        EXPECT_EQ(platform.cursorWarps, warps);
        EXPECT_EQ(platform.cursorX, 600);
        EXPECT_EQ(platform.cursorY, 150);
    }
}

TEST_F(CameraTest, PointerComingBackIsCentredBeforeItTurnsTheView) {
    Camera camera;
    inputFocus.focused = false;
    moveCursorBy(300, 200);  // used elsewhere meanwhile
    camera.update(50.0f, readCameraKeys());

    inputFocus.focused = true;
    // A return of the focus is announced by this counter as well as by the flag, so the test
    // raises both by hand. The next update centres the pointer without reading its offset as
    // motion.
    ++inputFocus.returns;
    camera.update(50.0f, readCameraKeys());
    expectVector(camera.direction, 0, 0, -1);  // no jump by where the pointer came back
    EXPECT_EQ(platform.cursorX, 400);
    EXPECT_EQ(platform.cursorY, 300);

    moveCursorBy(100, 0);  // motion after the return turns as always
    camera.update(50.0f, readCameraKeys());
    expectVector(camera.direction, std::sin(std::atan(0.5f)), 0, -std::cos(std::atan(0.5f)));
}

TEST_F(CameraTest, CameraMadeWithoutTheFocusLeavesThePointerUntilItComesBack) {
    inputFocus.focused = false;
    platform.cursorX = 5;
    Camera camera;
    EXPECT_EQ(platform.cursorWarps, 0);
    EXPECT_EQ(platform.cursorX, 5);

    inputFocus.focused = true;
    ++inputFocus.returns;
    // Taken as motion, the pointer at x = 5 would be 395 pixels left of the centre, a yaw of
    // almost 2. This update must only centre it.
    camera.update(50.0f, readCameraKeys());
    expectVector(camera.direction, 0, 0, -1);
    EXPECT_EQ(platform.cursorX, 400);
}

TEST_F(CameraTest, ResizedWindowMovesTheCentrePointWithoutAJump) {
    Camera camera;
    // The new centre is 500, so the resting pointer now lies 100 pixels to its left. Counted as
    // motion, that would turn the view by a yaw of -0.5.
    platform.clientWidth = 1000;  // the pointer still rests at the old centre, x = 400
    platform.clientHeight = 700;
    camera.update(50.0f, readCameraKeys());
    expectVector(camera.direction, 0, 0, -1);
    EXPECT_EQ(platform.cursorX, 500);
    EXPECT_EQ(platform.cursorY, 350);

    moveCursorBy(0, 100);
    camera.update(50.0f, readCameraKeys());
    EXPECT_LT(camera.direction.y, -0.4f);  // measured from the new centre
    EXPECT_EQ(platform.cursorY, 350);
}

TEST_F(CameraTest, ArrowAndPageKeysTurnByTheStep) {
    Camera turned;
    inputState.keys[VK_RIGHT] = 1;
    inputState.keys[VK_LEFT] = 1;           // Right wins
    turned.update(5.0f, readCameraKeys());  // step 1, yaw 0.3
    EXPECT_NEAR(turned.direction.x, std::sin(std::atan(0.3f)), tolerance);

    inputState = InputState{};
    Camera tilted;
    inputState.keys[VK_NEXT] = 1;
    inputState.keys[VK_PRIOR] = 1;  // Page Down wins: tilts the view up
    tilted.update(5.0f, readCameraKeys());
    // A pitch of 0.3 gives a y part of about 0.287, so 0.2 is enough to prove the direction of the
    // tilt.
    EXPECT_GT(tilted.direction.y, 0.2f);

    inputState = InputState{};
    Camera lowered;
    inputState.keys[VK_PRIOR] = 1;
    lowered.update(5.0f, readCameraKeys());
    EXPECT_LT(lowered.direction.y, -0.2f);
}

TEST_F(CameraTest, FrameStaysOrthonormalAndLevelAfterManyTurns) {
    Camera camera;
    // Yaw and pitch follow sines of different pace, so the turns do not simply undo each other and
    // rounding errors can build up. That is why the lengths below are allowed 1e-4.
    for (int i = 0; i < 200; ++i)
        camera.turn(0.37f * std::sin(i * 0.7f), 0.21f * std::cos(i * 1.3f));
    EXPECT_NEAR(length(camera.direction), 1.0f, 1e-4f);
    EXPECT_NEAR(length(camera.up), 1.0f, 1e-4f);
    // A right vector without a y part means the horizon stays level, however the turns were mixed.
    EXPECT_NEAR(camera.right.y, 0.0f, tolerance);
    EXPECT_NEAR(dot(camera.up, camera.direction), 0.0f, 1e-4f);
    EXPECT_NEAR(dot(camera.up, camera.right), 0.0f, 1e-4f);
}

TEST_F(CameraTest, LargePitchFromATiltedViewStopsAtThePoles) {
    Camera up;
    up.turn(0.0f, 1.0f);  // 45 degrees up
    // From 45 degrees, adding five times the up vector gives about (0, 4.24, 2.83). The positive z
    // lies behind the viewer, so the view has to stop at the pole instead.
    up.turn(0.0f, 5.0f);  // would carry the view over the top
    expectVector(up.direction, 0, 1, 0);
    expectVector(up.up, 0, 0, 1);  // horizontal, never parallel to the view

    Camera down;
    down.turn(0.0f, -1.0f);
    down.turn(0.0f, -5.0f);
    expectVector(down.direction, 0, -1, 0);
    expectVector(down.up, 0, 0, -1);
}

TEST_F(CameraTest, LargePitchFromALevelViewNeverPassesThePole) {
    Camera camera;
    // From a level view the sum is (0, 50, -1), which scales to about (0, 0.9998, -0.02). It comes
    // close to the pole but cannot pass it, so no stop is needed here.
    camera.turn(0.0f, 50.0f);
    EXPECT_GT(camera.direction.y, 0.99f);
    EXPECT_LT(camera.direction.z, 0.0f);  // still in front of the viewer
}

TEST_F(CameraTest, LookingStraightUpFurtherUpwardMotionStaysAtThePole) {
    Camera camera;
    camera.turn(0.0f, 1.0f);
    camera.turn(0.0f, 5.0f);
    // A yaw of 0.15 together with a pitch of 0.2. At the pole the sideways part may turn the up
    // vector, but the direction must stay exactly on the axis, hence the exact comparisons below.
    moveCursorBy(30, -40);  // up and a little to the right
    camera.update(50.0f, readCameraKeys());
    EXPECT_EQ(camera.direction.x, 0.0f);
    EXPECT_EQ(camera.direction.y, 1.0f);
    EXPECT_EQ(camera.direction.z, 0.0f);
    EXPECT_NEAR(camera.up.y, 0.0f, tolerance);
    EXPECT_NEAR(length(camera.up), 1.0f, tolerance);

    // Pitching back down leaves the pole.
    camera.turn(0.0f, -0.2f);
    // Taking 0.2 of the horizontal up vector away from (0, 1, 0) gives a y part of about 0.98,
    // just off the pole.
    EXPECT_LT(camera.direction.y, 1.0f);
    EXPECT_GT(camera.direction.y, 0.9f);
}

TEST_F(CameraTest, TheResetKeyPutsTheReadPose) {
    Camera camera;
    camera.position = {3, 4, 5};
    camera.turn(0.4f, 0.3f);
    // Filled in directly instead of through readCameraKeys, so this test does not depend on which
    // key stands for the reset.
    CameraKeys keys;
    keys.reset = true;
    camera.update(50.0f, keys);
    expectVector(camera.position, 0, 0, 8);
    expectVector(camera.direction, 0, 0, -1);
}

TEST_F(CameraTest, MovementUsesThePreviousFrameOfTheTurn) {
    Camera camera;
    inputState.keys[VK_UP] = 1;
    moveCursorBy(100, 0);
    // Had the turn come first, the step of 0.1 would have gone partly sideways, to x = 0.045.
    camera.update(50.0f, readCameraKeys());
    expectVector(camera.position, 0, 0, 7.9f);  // moved along -z, then turned
}

// Needs no fixture, since normalize is static and works on the vector alone.
TEST(CameraNormalize, ScalesToUnitLengthAndLeavesZeroAtZero) {
    Vector3 v{3, 0, 4};
    Camera::normalize(v);
    // The length of (3, 0, 4) is 5, which gives 0.6 and 0.8.
    expectVector(v, 0.6f, 0, 0.8f);
    Vector3 zero{};
    // Dividing by a length of zero would give NaN, so the zero vector has to come back unchanged.
    Camera::normalize(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    EXPECT_FALSE(std::isnan(zero.x));
}

}  // namespace
