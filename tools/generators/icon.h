// The program's icon: the rose window of the projected slide, cut round out of its black
// ground, which becomes transparent.
#pragma once

#include <cstdint>
#include <vector>

// A size x size RGBA PNG; the window's rim touches the middle of each side.
std::vector<std::uint8_t> makeIconFile(int size);
