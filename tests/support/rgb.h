// The one colour type of the pixel checks: a pixel's red, green and blue, 0 to 255 each, held
// as ints so that differences and sums need no casts.
#pragma once

#include <array>
#include <cstdlib>

using Rgb = std::array<int, 3>;

// Whether two colours differ by more than `tolerance` in some channel.
inline bool differs(const Rgb& a, const Rgb& b, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return true;
    }
    return false;
}

// The colour of three bytes of any kind (a model's ByteColour, a texel), to compare with one.
template <typename Bytes>
Rgb rgbOf(const Bytes& bytes) {
    return {bytes[0], bytes[1], bytes[2]};
}

// The colours the pixel checks name most.
inline constexpr Rgb black = {0, 0, 0};
inline constexpr Rgb white = {255, 255, 255};
inline constexpr Rgb red = {255, 0, 0};
inline constexpr Rgb green = {0, 255, 0};
inline constexpr Rgb blue = {0, 0, 255};
inline constexpr Rgb yellow = {255, 255, 0};
inline constexpr Rgb cyan = {0, 255, 255};
inline constexpr Rgb magenta = {255, 0, 255};
