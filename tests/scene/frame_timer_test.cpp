// The frame timer and the frame-rate figures, with scripted clocks.
#include "scene/frame_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "scene/scene_record.h"
#include "tests/support/test_platform.h"

namespace {

// Checks that a timer takes its clock, tick length and start reading from the platform when it is
// constructed, and that a scene's frame-rate figures follow from those readings. A TestPlatform
// therefore comes first in each test, and clock values that matter at the start are set before the
// FrameTimer or SceneRecord is made. updateFrameRate then turns the ticks since the last frame
// into a rate at once, while the shown rate waits for a slow frame or for enough gathered time.
TEST(FrameTimer, CounterIsUsedWhereThereIsOne) {
    TestPlatform p;
    p.frequency = 3579545;
    p.counterValue = 5000;

    FrameTimer timer;

    EXPECT_TRUE(timer.useCounter);
    EXPECT_EQ(timer.frequency, 3579545);
    EXPECT_EQ(timer.secondsPerTick, static_cast<float>(1.0 / 3579545.0));
    EXPECT_EQ(timer.counterStart, 5000);
    EXPECT_EQ(timer.msStart, 0u);
}

TEST(FrameTimer, MillisecondClockWithoutCounter) {
    TestPlatform p;
    p.hasCounter = false;
    p.millisecondValue = 1234;

    FrameTimer timer;

    EXPECT_FALSE(timer.useCounter);
    EXPECT_EQ(timer.frequency, 1000);
    EXPECT_EQ(timer.secondsPerTick, 0.001f);
    EXPECT_EQ(timer.msStart, 1234u);
    EXPECT_EQ(timer.counterStart, 0);
}

// secondsPerTick is a float, so 50 ticks at 100 per second are 50 times the float nearest to 0.01,
// widened to double, and not exactly 0.5. Only restart moves the start, here to the unchanged
// counter value, which leaves zero.
TEST(FrameTimer, ReadingDoesNotRestart) {
    TestPlatform p;
    p.frequency = 100;
    FrameTimer timer;
    p.counterValue = 50;

    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 50 * static_cast<double>(0.01f));
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 50 * static_cast<double>(0.01f));
    timer.restart();
    EXPECT_EQ(timer.elapsedSeconds(), 0.0);
}

TEST(FrameTimer, NewSceneStartsAtTwoHundred) {
    TestPlatform p;
    SceneRecord scene;
    EXPECT_EQ(scene.frameRate, 200.0f);
    EXPECT_EQ(scene.shownFrameRate, 0.0f);
    EXPECT_EQ(scene.fpsTime, 0.0f);
    EXPECT_EQ(scene.fpsFrames, 0.0f);
}

struct TimerCase {
    const char* name;
    bool counter;                      // high-resolution counter, or the millisecond clock
    std::int64_t frequency;            // of the counter
    std::uint32_t clockStart;          // of the millisecond clock
    std::vector<std::int64_t> frames;  // ticks per frame
    float frameRate;
    float shownFrameRate;
    float fpsTime;
    float fpsFrames;
};

const float infinity = std::numeric_limits<float>::infinity();

TEST(FrameTimer, FrameRateFiguresFollowTheFrameTimes) {
    // A frame of 1/128 s only adds to fpsTime and fpsFrames. One of 6/128 s (about 0.047 s) is
    // slow: it shows its own rate, 128 / 6 or about 21.3, and sets both sums to zero, dropping the
    // ten fast frames before it. Without a slow frame the sums run on: 25/128 s (0.195) still
    // gathers, 26/128 s (0.203) shows 26 / 0.203125 = 128.
    const std::vector<TimerCase> cases = {
        {"millisecond clock", false, 0, 1000, {20}, 1.0f / (20 * 0.001f), 0.0f, 0.02f, 1.0f},
        {"millisecond clock across its wrap",
         false,
         0,
         0xFFFFFFF0u,
         {32},
         1.0f / (32 * 0.001f),
         0.0f,
         0.032f,
         1.0f},
        {"same millisecond: infinite rate, counted without time",
         false,
         0,
         500,
         {0},
         infinity,
         0.0f,
         0.0f,
         1.0f},
        {"slow frame of 0.05 s shows 20 at once", true, 20, 0, {1}, 20.0f, 20.0f, 0.0f, 0.0f},
        {"a slow frame among fast ones restarts the average",
         true,
         128,
         0,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6},
         1.0f / (6.0f / 128.0f),
         1.0f / (6.0f / 128.0f),
         0.0f,
         0.0f},
        {"average starts again after a slow frame",
         true,
         128,
         0,
         {1, 1, 7, 1, 1},
         128.0f,
         128.0f / 7.0f,
         2.0f / 128.0f,
         2.0f},
        {"ten seconds minimised", true, 1000, 0, {1, 1, 10000}, 0.1f, 0.1f, 0.0f, 0.0f},
        {"25 frames of 1/128 s gather", true, 128, 0, std::vector<std::int64_t>(25, 1), 128.0f,
         0.0f, 25.0f / 128.0f, 25.0f},
        {"26th frame of 1/128 s shows exactly 128", true, 128, 0, std::vector<std::int64_t>(26, 1),
         128.0f, 128.0f, 0.0f, 0.0f},
        {"negative duration counts with negative time",
         true,
         100,
         0,
         {-1},
         -100.0f,
         0.0f,
         -0.01f,
         1.0f},
    };
    for (const TimerCase& timerCase : cases) {
        SCOPED_TRACE(timerCase.name);
        TestPlatform p;
        p.hasCounter = timerCase.counter;
        p.frequency = timerCase.frequency;
        p.millisecondValue = timerCase.clockStart;
        // Made after the clocks are set, because the first frame is measured from the reading
        // taken here: 1000 to 1020 ms gives 0.02 s.
        SceneRecord scene;

        for (std::int64_t ticks : timerCase.frames) {
            p.counterValue += ticks;
            // The unsigned sum wraps: 0xFFFFFFF0 plus 32 is 0x10, and the unsigned difference from
            // the start is 32 again.
            p.millisecondValue += static_cast<std::uint32_t>(ticks);
            updateFrameRate(scene);
        }

        EXPECT_FLOAT_EQ(scene.frameRate, timerCase.frameRate);
        EXPECT_FLOAT_EQ(scene.shownFrameRate, timerCase.shownFrameRate);
        EXPECT_FLOAT_EQ(scene.fpsTime, timerCase.fpsTime);
        EXPECT_EQ(scene.fpsFrames, timerCase.fpsFrames);
    }
}

TEST(FrameTimer, SteadyFramesOf1Over128UpdateTheShownRateEvery26thFrame) {
    TestPlatform p;
    // A power of two keeps 1/128 and its sums exact in a float, so the shown rate can be compared
    // without a tolerance.
    p.frequency = 128;
    SceneRecord scene;
    std::vector<int> updates;

    for (int frame = 1; frame <= 80; ++frame) {
        ++p.counterValue;
        updateFrameRate(scene);
        // A count of zero marks a frame that has just shown the average, since a frame that only
        // gathers leaves at least 1.
        if (scene.fpsFrames == 0.0f) {
            updates.push_back(frame);
            EXPECT_EQ(scene.shownFrameRate, 128.0f);
        }
    }

    EXPECT_EQ(updates, (std::vector<int>{26, 52, 78}));
}

}  // namespace
