// The key table: one down flag per virtual-key code, written by the window procedure as
// messages arrive and read by the loop, the frame update and the camera between messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct InputState {
    // 1 while the key (or mouse button, entries 1 and 2) is down, 0 while it is up.
    std::array<std::uint8_t, 256> keys{};

    bool down(int key) const { return keys[key] != 0; }
    void clear(int key) { keys[key] = 0; }

    // A key-down sets the entry. A key-up clears it, except when that same key-down set the
    // entry from clear since the last frame: then the entry stays set until the frame has run,
    // so a tap shorter than a frame still acts once. A key held since an earlier frame (its
    // auto-repeat finds the entry set) is cleared at its key-up at once, as before.
    void press(int key) {
        if (keys[key] == 0) pressedSinceFrame[key] = 1;
        keys[key] = 1;
        releaseAfterFrame[key] = 0;
    }
    void release(int key) {
        if (pressedSinceFrame[key] != 0) {
            releaseAfterFrame[key] = 1;
        } else {
            keys[key] = 0;
        }
    }
    // Called once the readers of a pass have seen the table: taps released during the pass's
    // wait end now, and every press from here on is new.
    void endFrame() {
        for (std::size_t key = 0; key < keys.size(); ++key) {
            if (releaseAfterFrame[key] != 0) keys[key] = 0;
        }
        pressedSinceFrame.fill(0);
        releaseAfterFrame.fill(0);
    }

  private:
    std::array<std::uint8_t, 256> pressedSinceFrame{};  // set from clear since the last frame
    std::array<std::uint8_t, 256> releaseAfterFrame{};  // released, but not yet seen down
};

extern InputState inputState;
