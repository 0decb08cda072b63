// The key table: one down flag per virtual-key code, written by the window procedure as
// messages arrive and read by the loop, the frame update and the camera between messages.
#pragma once

#include <array>
#include <cstdint>

struct InputState {
    // 1 while the key (or mouse button, entries 1 and 2) is down, 0 while it is up.
    std::array<std::uint8_t, 256> keys{};

    bool down(int key) const { return keys[key] != 0; }
    void clear(int key) { keys[key] = 0; }
};

extern InputState inputState;
