// The keys a frame reads: rotation-speed rates divided by the previous frame's rate (with
// Shift doubling the divisor), the angle wrap, the glass distance, the toggles, Ctrl+L, the
// projector and slide keys and the model choice, each with a scripted frame rate.
#include "scene/frame_update.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "core/input_state.h"
#include "core/settings.h"
#include "core/virtual_keys.h"
#include "scene/lasting_state.h"

namespace {

// The functions under test read and write the process-wide inputState, settings and lasting.
// Clearing them before and after each test keeps the tests independent of their order and leaves
// nothing behind for others in the same program.
class FrameUpdate : public ::testing::Test {
  protected:
    FrameUpdate() { clearAll(); }
    ~FrameUpdate() override { clearAll(); }

    // Every test starts from the records as the process starts with them.
    static void clearAll() {
        inputState = InputState{};
        settings = Settings{};
        lasting = LastingState{};
    }
    // Replaces the whole key record, so keys from an earlier call are released and presses not yet
    // taken are dropped. Settings and lasting values stay, which lets a test run several frames
    // with different keys.
    static void hold(std::initializer_list<int> keys) {
        inputState = InputState{};
        for (int key : keys) inputState.keys[key] = 1;
    }
};

TEST_F(FrameUpdate, ProcessValuesStartWithTheTiltedTurningRing) {
    EXPECT_EQ(lasting.modelIndex, ringModel);
    EXPECT_FLOAT_EQ(lasting.rotationSpeed.x, 0.0f);
    EXPECT_FLOAT_EQ(lasting.rotationSpeed.y, 45.0f);
    EXPECT_FLOAT_EQ(lasting.rotationSpeed.z, 0.0f);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.x, 30.0f);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.y, 0.0f);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.z, 0.0f);
}

// The key list only refers to an array that lives as long as the table it was written in, so the
// loops take each case by reference and use it while the table exists.
struct SpeedCase {
    const char* name;
    std::initializer_list<int> keys;
    float frameRate;
    Vector3 speed;  // from (0, 45, 0)
};

// A step is 30 divided by the frame rate, or by twice the rate with Shift: D at 60 gives 45 + 0.5,
// E at 15 gives 2, and S with Shift at 30 gives 30 / 60 = 0.5. Two opposite keys set their axis to
// zero instead of cancelling, so A with D turns 45 into 0. Rates of zero, infinity or not a number
// must leave the speeds as they were.
TEST_F(FrameUpdate, RotationKeysChangeTheSpeedsByThirtyPerSecond) {
    const SpeedCase cases[] = {
        {"W", {'W'}, 30.0f, {-1.0f, 45.0f, 0.0f}},
        {"S", {'S'}, 30.0f, {1.0f, 45.0f, 0.0f}},
        {"A", {'A'}, 30.0f, {0.0f, 44.0f, 0.0f}},
        {"D", {'D'}, 60.0f, {0.0f, 45.5f, 0.0f}},
        {"X", {'X'}, 15.0f, {0.0f, 45.0f, -2.0f}},
        {"E", {'E'}, 15.0f, {0.0f, 45.0f, 2.0f}},
        {"Shift halves", {'S', VK_SHIFT}, 30.0f, {0.5f, 45.0f, 0.0f}},
        {"A and D stop y", {'A', 'D'}, 30.0f, {0.0f, 0.0f, 0.0f}},
        {"W and S stop x", {'W', 'S', 'E'}, 30.0f, {0.0f, 45.0f, 1.0f}},
        {"E and X stop z", {'E', 'X', 'D'}, 30.0f, {0.0f, 46.0f, 0.0f}},
        {"zero rate changes nothing", {'S', 'D'}, 0.0f, {0.0f, 45.0f, 0.0f}},
        {"infinite rate changes nothing",
         {'S'},
         std::numeric_limits<float>::infinity(),
         {0.0f, 45.0f, 0.0f}},
        {"rate not a number changes nothing",
         {'S'},
         std::numeric_limits<float>::quiet_NaN(),
         {0.0f, 45.0f, 0.0f}},
    };
    for (const SpeedCase& c : cases) {
        // Each case starts from the same speed, because the function changes the lasting value in
        // place and the steps would otherwise add up.
        lasting.rotationSpeed = {0.0f, 45.0f, 0.0f};
        hold(c.keys);
        changeRotationSpeeds(readFrameKeys(), c.frameRate);
        EXPECT_FLOAT_EQ(lasting.rotationSpeed.x, c.speed.x) << c.name;
        EXPECT_FLOAT_EQ(lasting.rotationSpeed.y, c.speed.y) << c.name;
        EXPECT_FLOAT_EQ(lasting.rotationSpeed.z, c.speed.z) << c.name;
    }
}

// The stop is stored, not just shown while both keys are down: the first frame sets y to 0, and D
// alone then adds 30 / 30, giving 1 and not 46.
TEST_F(FrameUpdate, ReleasingOneOfAPairChangesTheSpeedFromZero) {
    hold({'A', 'D'});
    changeRotationSpeeds(readFrameKeys(), 30.0f);
    hold({'D'});
    changeRotationSpeeds(readFrameKeys(), 30.0f);
    EXPECT_FLOAT_EQ(lasting.rotationSpeed.y, 1.0f);
}

struct AngleCase {
    const char* name;
    Vector3 angle;
    Vector3 speed;
    float frameRate;
    Vector3 expected;
};

// Each axis moves by speed / rate and is then corrected by at most one turn. 359 + 100 / 50 = 361
// becomes 1, and 1 - 2 = -1 becomes 359. Exactly 0 and 360 are left alone, and 900 in one step
// becomes 540, still above a full turn.
TEST_F(FrameUpdate, AnglesAdvanceBySpeedOverFrameRateAndWrapOncePerAxis) {
    const AngleCase cases[] = {
        {"plain step", {30, 0, 0}, {0, 45, 0}, 200, {30, 0.225f, 0}},
        {"past 360", {359, 350, 10}, {100, 1000, 0}, 50, {1, 10, 10}},
        {"exactly 360 stays", {350, 0, 0}, {500, 0, 0}, 50, {360, 0, 0}},
        {"exactly 0 stays", {10, 0, 0}, {-500, 0, 0}, 50, {0, 0, 0}},
        {"below 0, every axis by its own value", {1, 2, 1}, {-100, 50, -100}, 50, {359, 3, 359}},
        {"one correction only", {0, 0, 0}, {0, 0, 900}, 1, {0, 0, 540}},
        {"zero rate: no step", {30, 0, 0}, {0, 45, 0}, 0, {30, 0, 0}},
    };
    for (const AngleCase& c : cases) {
        lasting.rotationAngle = c.angle;
        lasting.rotationSpeed = c.speed;
        advanceRotationAngles(c.frameRate);
        // A tolerance is used because neighbouring float values near 360 lie about 0.00003 apart,
        // so a wrapped angle can carry an error of that size.
        EXPECT_NEAR(lasting.rotationAngle.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(lasting.rotationAngle.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(lasting.rotationAngle.z, c.expected.z, 1e-4f) << c.name;
    }
}

// Shift slows only how fast the speeds change. The angle still moves by the full 50 / 50 = 1
// degree, where a doubled divisor would give 0.5.
TEST_F(FrameUpdate, ShiftDoesNotSlowTheAngles) {
    hold({VK_SHIFT});
    lasting.rotationAngle = {0, 0, 0};
    lasting.rotationSpeed = {0, 50, 0};
    advanceRotationAngles(50.0f);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.y, 1.0f);
}

TEST_F(FrameUpdate, RSetsTheAnglesToZeroAndKeepsTheSpeeds) {
    lasting.rotationAngle = {30, 40, 50};
    hold({'R'});
    // Read once and kept: reading takes the press of R, so a second read would no longer report
    // the reset to whoever asks next.
    const FrameKeys keys = readFrameKeys();
    resetRotationAngles(keys);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.x, 0.0f);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.y, 0.0f);
    EXPECT_FLOAT_EQ(lasting.rotationAngle.z, 0.0f);
    EXPECT_FLOAT_EQ(lasting.rotationSpeed.y, 45.0f);
    // One press, one reset, of the angles and the camera alike.
    EXPECT_TRUE(keys.camera.reset);
    EXPECT_EQ(inputState.keys['R'], 0);
}

struct DistanceCase {
    const char* name;
    std::initializer_list<int> keys;
    float frameRate;
    float expected;  // from 8
};

// The step is 2 divided by the rate, halved by Shift: 0.02 at 100 frames a second, or 0.01. At a
// rate of 0.1 it is 20, and 8 - 20 = -12 shows that the distance has no lower limit here. The
// keypad and main-row keys count as one key, so holding both pluses gives a single step.
TEST_F(FrameUpdate, KeypadAndMainRowKeysChangeTheGlassDistanceByTwoPerSecond) {
    const DistanceCase cases[] = {
        {"plus", {VK_ADD}, 100.0f, 8.02f},
        {"minus", {VK_SUBTRACT}, 100.0f, 7.98f},
        {"plus with Shift", {VK_ADD, VK_SHIFT}, 100.0f, 8.01f},
        {"both cancel", {VK_ADD, VK_SUBTRACT}, 100.0f, 8.0f},
        {"long frame, far below zero", {VK_SUBTRACT}, 0.1f, -12.0f},
        {"zero rate: no change", {VK_ADD}, 0.0f, 8.0f},
        {"main-row plus", {VK_OEM_PLUS}, 100.0f, 8.02f},
        {"main-row minus", {VK_OEM_MINUS}, 100.0f, 7.98f},
        {"main-row minus with Shift", {VK_OEM_MINUS, VK_SHIFT}, 100.0f, 7.99f},
        {"main-row plus and keypad minus cancel", {VK_OEM_PLUS, VK_SUBTRACT}, 100.0f, 8.0f},
        {"both pluses are one plus", {VK_ADD, VK_OEM_PLUS}, 100.0f, 8.02f},
    };
    for (const DistanceCase& c : cases) {
        // The distance belongs to the caller and is changed by reference, so each case needs its
        // own starting 8.
        float distance = 8.0f;
        hold(c.keys);
        changeGlassDistance(readFrameKeys(), distance, c.frameRate);
        EXPECT_NEAR(distance, c.expected, 1e-5f) << c.name;
    }
}

TEST_F(FrameUpdate, TogglesFlipOnceAndClearTheirKeys) {
    bool values[5] = {false, false, true, false, false};  // P, L, T, V, I: shadow on at start
    const int keys[5] = {'P', 'L', 'T', 'V', 'I'};
    hold({'P', 'L', 'T', 'V', 'I'});
    // Reads the keys anew at each call, as a new frame would; the second call therefore sees only
    // what the first one left pressed.
    auto toggle = [&] {
        toggleDisplays(readFrameKeys(), values[0], values[1], values[2], values[3], values[4]);
    };
    toggle();
    for (int i = 0; i < 5; ++i) {
        // Index 2 is T, which started true and must now be false; the other four started false and
        // must now be true.
        EXPECT_EQ(values[i], i != 2) << char(keys[i]);
        EXPECT_EQ(inputState.keys[keys[i]], 0) << char(keys[i]);
    }
    toggle();  // keys cleared: no second flip
    for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], i != 2) << char(keys[i]);
}

TEST_F(FrameUpdate, CtrlLSwitchesTheLanguageAndLeavesTheLighting) {
    hold({'L', VK_CONTROL});
    FrameKeys keys = readFrameKeys();
    // Called before toggleLighting is checked, since Ctrl+L must reach the language without also
    // switching the light.
    switchHelpLanguage(keys);
    EXPECT_FALSE(settings.english);
    EXPECT_FALSE(keys.toggleLighting);

    // Releases Ctrl but keeps the settings, so the language stays as the first half of the test
    // left it.
    hold({'L'});
    keys = readFrameKeys();
    switchHelpLanguage(keys);
    EXPECT_FALSE(settings.english);  // L alone does not switch
    EXPECT_TRUE(keys.toggleLighting);
}

// N adds, Ctrl+N removes; 1 to 4 choose; ] and [ step the slides, ] first and [ in the next
// frame when both are held.
TEST_F(FrameUpdate, ProjectorAndSlideKeysActOncePerPress) {
    struct Case {
        std::initializer_list<int> keys;
        // The change is 1 to add and -1 to remove. The chosen projector counts from 0, so key 4
        // gives 3, and -1 means no choice, as with key 5. The last value is the slide step
        // expected from a second read without new presses.
        int change, chosen, slide, slideNextFrame;
    };
    const Case cases[] = {
        {{'N'}, 1, -1, 0, 0},       {{'N', VK_CONTROL}, -1, -1, 0, 0},
        {{'1'}, 0, 0, 0, 0},        {{'4'}, 0, 3, 0, 0},
        {{'5'}, 0, -1, 0, 0},       {{VK_OEM_6}, 0, -1, 1, 0},
        {{VK_OEM_4}, 0, -1, -1, 0}, {{VK_OEM_6, VK_OEM_4}, 0, -1, 1, -1},
    };
    // With both brackets held the first read gives 1 and leaves [ pressed, so the second gives -1;
    // for the other cases the second read finds nothing.
    for (const Case& c : cases) {
        hold(c.keys);
        FrameKeys keys = readFrameKeys();
        EXPECT_EQ(keys.projectorChange, c.change);
        EXPECT_EQ(keys.chosenProjector, c.chosen);
        EXPECT_EQ(keys.slideStep, c.slide);
        keys = readFrameKeys();  // the presses have been taken
        EXPECT_EQ(keys.projectorChange, 0);
        EXPECT_EQ(keys.chosenProjector, -1);
        EXPECT_EQ(keys.slideStep, c.slideNextFrame);
    }
}

TEST_F(FrameUpdate, SpaceAndBackspaceWalkAllNineModelsAndWrap) {
    // The index starts at 0, and the ninth press takes 8 to 9 % 9 = 0. Space is held anew each
    // time because the read clears it.
    for (int expected = 1; expected <= 9; ++expected) {
        hold({VK_SPACE});
        chooseModel(readFrameKeys(), modelCount);
        EXPECT_EQ(lasting.modelIndex, expected % 9);
        EXPECT_EQ(inputState.keys[VK_SPACE], 0);
    }
    hold({VK_BACK});
    chooseModel(readFrameKeys(), modelCount);
    // The walk has just come back to 0, so one step back has to wrap to the last model.
    EXPECT_EQ(lasting.modelIndex, 8);
    EXPECT_EQ(inputState.keys[VK_BACK], 0);
}

TEST_F(FrameUpdate, SpaceWinsOverBackspaceWhichActsInTheNextFrame) {
    lasting.modelIndex = 4;
    hold({VK_SPACE, VK_BACK});
    chooseModel(readFrameKeys(), modelCount);
    EXPECT_EQ(lasting.modelIndex, 5);
    // The losing key is left pressed, not dropped, so the next read without a new press takes 5
    // back to 4.
    EXPECT_EQ(inputState.keys[VK_BACK], 1);
    chooseModel(readFrameKeys(), modelCount);
    EXPECT_EQ(lasting.modelIndex, 4);
}

}  // namespace
