// PNG files as bytes for the tests, written with libpng in any colour type, depth and
// interlacing, so that the reader is checked on every form a PNG writer produces.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <vector>

struct PngForm {
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette;  // for PNG_COLOR_TYPE_PALETTE
    std::vector<std::uint8_t> paletteAlpha;            // a tRNS chunk for the palette
};

inline void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// width x height samples, top row first, one value per channel of the colour type (palette
// indices for a palette), each below 2^bitDepth; packed and byte-swapped here as PNG stores them.
inline std::vector<std::uint8_t> encodePng(int width, int height, const PngForm& form,
                                           const std::vector<unsigned>& samples) {
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToVector, nullptr);
    png_set_IHDR(png, info, width, height, form.bitDepth, form.colourType,
                 form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const auto& c : form.palette) palette.push_back({c[0], c[1], c[2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!form.paletteAlpha.empty())
        png_set_tRNS(png, info, form.paletteAlpha.data(),
                     static_cast<int>(form.paletteAlpha.size()), nullptr);
    png_write_info(png, info);

    int channels = png_get_channels(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::uint8_t> packed(rowBytes * height, 0);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * channels; ++i) {
            unsigned value = samples[static_cast<std::size_t>(y) * width * channels + i];
            std::uint8_t* row = &packed[y * rowBytes];
            if (form.bitDepth == 16) {
                row[2 * i] = static_cast<std::uint8_t>(value >> 8);
                row[2 * i + 1] = static_cast<std::uint8_t>(value);
            } else {
                int bit = i * form.bitDepth;
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - form.bitDepth - bit % 8));
            }
        }
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(&packed[y * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
