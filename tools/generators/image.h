// The generators' working image: floating-point RGB pixels, top row first, with the small
// amount of arithmetic the procedural textures share (blending, smooth steps, hashed noise)
// and the conversion to the bytes the BMP and JPEG writers take.
#pragma once

#include <cstdint>
#include <vector>

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Colour operator+(Colour a, Colour b);
Colour operator*(Colour c, float k);
Colour operator*(Colour a, Colour b);
Colour mix(Colour a, Colour b, float t);  // a at t = 0, b at t = 1

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // row by row, top row first

    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    Colour& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Colour& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Bytes for the writers, each channel clamped to [0, 1] and rounded to 0..255.
std::vector<std::uint8_t> rgbTopDown(const Image& image);
std::vector<std::uint8_t> rgbBottomUp(const Image& image);
std::vector<std::uint8_t> bmpFileOf(const Image& image);
std::vector<std::uint8_t> jpegFileOf(const Image& image, int quality);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// A pseudo-random number in [0, 1) from integer coordinates and a seed: the same on every
// machine, unlike the standard library's distributions.
float hashUnit(int x, int y, int seed);

// Smooth value noise in [0, 1) over a lattice that repeats every `period` cells in x and y, so
// that a texture built from it tiles without a seam. x and y are in lattice cells.
float tiledNoise(float x, float y, int period, int seed);

// The sum of `octaves` tiled noises, each of twice the frequency and half the weight of the
// one before, scaled back to [0, 1).
float tiledFractalNoise(float x, float y, int period, int octaves, int seed);
