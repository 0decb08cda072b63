// The frame timer: seconds since its last start, from the high-resolution counter or, where
// there is none, from the millisecond clock; and the rule that turns one reading a frame into
// the scene's frame-rate figures.
#pragma once

#include <cstdint>

struct SceneRecord;

class FrameTimer {
  public:
    FrameTimer();  // chooses the clock and starts

    double elapsedSeconds() const;  // since the last start or restart; does not restart
    void restart();

    std::int64_t frequency = 0;   // ticks per second; 1000 with the millisecond clock
    float secondsPerTick = 0.0f;  // 1 / frequency, stored as float
    std::uint32_t msStart = 0;    // millisecond clock at the last start; 0 with the counter
    bool useCounter = false;
    std::int64_t counterStart = 0;  // counter at the last start; 0 with the millisecond clock
};

// Once a frame, as the frame begins: frameRate from the timer, restart, and the smoothed
// shownFrameRate.
void updateFrameRate(SceneRecord& scene);
