// The generators' image arithmetic and its conversion to file bytes.
#include "tools/generators/image.h"

#include <algorithm>
#include <cmath>

#include "tools/writers/bmp_writer.h"
#include "tools/writers/jpeg_writer.h"

// Colours stay unclamped floats through this arithmetic, so a sum may pass 1 on the way;
// channelByte brings each channel into range when an image becomes bytes. The noise functions
// build on one another: hashUnit gives the lattice values, tiledNoise blends the four around a
// point, and tiledFractalNoise adds up several such layers.
Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour operator*(Colour c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
Colour operator*(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
Colour mix(Colour a, Colour b, float t) {
    return a * (1.0f - t) + b * t;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The edges must differ, since their distance is the divisor.
float smoothstep(float edge0, float edge1, float x) {
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

namespace {

// Clamping comes first because the narrowing cast would wrap: 1.2 would give 306 and end as 50.
std::uint8_t channelByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

void appendPixel(std::vector<std::uint8_t>& bytes, const Colour& c) {
    bytes.push_back(channelByte(c.r));
    bytes.push_back(channelByte(c.g));
    bytes.push_back(channelByte(c.b));
}

std::vector<std::uint8_t> rgbRows(const Image& image, bool topFirst) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    for (int row = 0; row < image.height; ++row) {
        int y = topFirst ? row : image.height - 1 - row;
        for (int x = 0; x < image.width; ++x) appendPixel(bytes, image.at(x, y));
    }
    return bytes;
}

int wrap(int v, int period) {
    // % keeps the dividend's sign, so -1 with period 8 gives -1, then 7 once the period is added;
    // the second % turns 8 back to 0.
    return ((v % period) + period) % period;
}

}  // namespace

std::vector<std::uint8_t> rgbTopDown(const Image& image) {
    return rgbRows(image, true);
}
std::vector<std::uint8_t> rgbBottomUp(const Image& image) {
    return rgbRows(image, false);
}

std::vector<std::uint8_t> bmpFileOf(const Image& image) {
    return encodeBmp24(image.width, image.height, rgbBottomUp(image));
}

std::vector<std::uint8_t> jpegFileOf(const Image& image, int quality) {
    return encodeJpeg(image.width, image.height, 3, rgbTopDown(image), quality);
}

float hashUnit(int x, int y, int seed) {
    // An integer mix (multiply, xor-shift) of the three inputs; only its low 24 bits are used,
    // which a float holds exactly.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      static_cast<std::uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // At most 16777215 / 16777216, so 1 is never reached.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

float tiledNoise(float x, float y, int period, int seed) {
    // floor, unlike a bare cast, rounds negatives down: x = -0.25 lies in cell -1 at 0.75.
    float fx = std::floor(x);
    float fy = std::floor(y);
    int ix = static_cast<int>(fx);
    int iy = static_cast<int>(fy);
    float tx = smoothstep(0.0f, 1.0f, x - fx);
    float ty = smoothstep(0.0f, 1.0f, y - fy);
    auto corner = [&](int dx, int dy) {
        // With period 8, x = 7.5 blends columns 7 and 0, which closes the seam.
        return hashUnit(wrap(ix + dx, period), wrap(iy + dy, period), seed);
    };
    float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float tiledFractalNoise(float x, float y, int period, int octaves, int seed) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += tiledNoise(x, y, period, seed + octave) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles along with the coordinates, so each octave still repeats over the
        // same stretch of the original x and y.
        period *= 2;
        weight *= 0.5f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; at least one is needed, or this divides 0 by 0.
    return sum / total;
}
