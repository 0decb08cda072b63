// Small helpers shared by the gfx tests: a working directory of the test's own with a data/
// folder, test images with known pixels, and byte patches for damaged headers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temporary_directory.h"

// A temporary working directory for the test's life, with an empty data/ in it.
class TemporaryWorkingDirectory : public TemporaryDirectory {
  public:
    TemporaryWorkingDirectory() : TemporaryDirectory("lumevra-gfx-") {
        std::filesystem::create_directory("data");
    }
};

// width x height RGB pixels, bottom row first. With `colours` from 2 to 16 the image uses that
// many distinct colours (so it fits a palette); with 0 every pixel differs from its neighbours.
inline std::vector<std::uint8_t> makeImage(int width, int height, int colours) {
    static const std::array<std::array<std::uint8_t, 3>, 16> palette{{
        {0, 0, 0},
        {255, 255, 255},
        {255, 0, 0},
        {0, 255, 0},
        {0, 0, 255},
        {255, 255, 0},
        {0, 255, 255},
        {255, 0, 255},
        {128, 0, 0},
        {0, 128, 0},
        {0, 0, 128},
        {128, 128, 0},
        {0, 128, 128},
        {128, 0, 128},
        {192, 192, 192},
        {64, 64, 64},
    }};
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (colours > 0) {
                const auto& c = palette[(x + 3 * y) % colours];
                rgb.insert(rgb.end(), c.begin(), c.end());
            } else {
                rgb.push_back(static_cast<std::uint8_t>(40 * x + 1));
                rgb.push_back(static_cast<std::uint8_t>(90 * y + 2));
                rgb.push_back(static_cast<std::uint8_t>(200 - 17 * x - 29 * y));
            }
        }
    return rgb;
}

// The same pixels top row first, as the JPEG writer wants them.
inline std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& pixels, int width,
                                          int height, int components) {
    std::vector<std::uint8_t> flipped;
    std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    for (int y = height - 1; y >= 0; --y)
        flipped.insert(flipped.end(), pixels.begin() + y * rowBytes,
                       pixels.begin() + (y + 1) * rowBytes);
    return flipped;
}

inline void patch32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void patch16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}
