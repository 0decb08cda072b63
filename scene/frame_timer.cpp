// The frame timer and the frame-rate rule of the scene.
#include "scene/frame_timer.h"

#include "platform/platform.h"
#include "scene/scene_record.h"

FrameTimer::FrameTimer() {
    if (platform().counterFrequency(frequency)) {
        counterStart = platform().counter();
        secondsPerTick = static_cast<float>(1.0 / static_cast<double>(frequency));
        useCounter = true;
    } else {
        constexpr std::int64_t millisecondsPerSecond = 1000;
        useCounter = false;
        msStart = platform().milliseconds();
        frequency = millisecondsPerSecond;
        secondsPerTick = 0.001f;
    }
}

double FrameTimer::elapsedSeconds() const {
    if (useCounter) {
        std::int64_t ticks = platform().counter() - counterStart;
        return static_cast<double>(ticks) * secondsPerTick;
    }
    // Unsigned 32-bit difference: a wrap of the clock between the readings still counts right.
    std::uint32_t ticks = platform().milliseconds() - msStart;
    return static_cast<double>(ticks) * secondsPerTick;
}

void FrameTimer::restart() {
    if (useCounter) {
        counterStart = platform().counter();
    } else {
        msStart = platform().milliseconds();
    }
}

void updateFrameRate(SceneRecord& scene) {
    // 32-bit thresholds, compared with the 32-bit frame time.
    constexpr float slowFrameSeconds = 0.04f;  // slower than 25 frames per second
    constexpr float averagingSeconds = 0.2f;

    // Zero elapsed time (two readings in one millisecond) gives an infinite rate and dt 0.
    scene.frameRate = static_cast<float>(1.0 / scene.frameTimer.elapsedSeconds());
    scene.frameTimer.restart();
    float dt = 1.0f / scene.frameRate;
    if (dt > slowFrameSeconds) {
        scene.fpsTime = 0.0f;
        scene.fpsFrames = 0.0f;
        scene.shownFrameRate = 1.0f / dt;
        return;
    }
    scene.fpsTime += dt;
    scene.fpsFrames += 1.0f;
    if (scene.fpsTime > averagingSeconds) {
        scene.shownFrameRate = scene.fpsFrames / scene.fpsTime;
        scene.fpsTime = 0.0f;
        scene.fpsFrames = 0.0f;
    }
}
