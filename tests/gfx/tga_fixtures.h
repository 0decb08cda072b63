// TGA files as bytes for the tests, laid out by hand as the format gives them: the 18-byte
// header, an optional colour map, then the pixels in blue, green, red (and alpha) order, raw or
// in run-length packets.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

using Rgba = std::array<std::uint8_t, 4>;

struct TgaForm {
    bool runLength = false;
    int bits = 24;              // 24 or 32 bits a pixel (8 for grey and colour-mapped)
    bool grey = false;          // image type 3 (11 with run-length coding)
    bool topDown = false;       // descriptor bit 5: the first stored row is the top row
    bool rightToLeft = false;   // descriptor bit 4
    int alphaBits = 0;          // descriptor's low four bits
    bool colourMapped = false;  // 8-bit indices into a 24-bit map of the distinct pixels
};

// One stored pixel: grey takes the red byte, colour-mapped the index into `map`.
inline void appendPixel(std::vector<std::uint8_t>& out, const TgaForm& form, const Rgba& pixel,
                        const std::vector<Rgba>& map) {
    if (form.colourMapped) {
        for (std::size_t i = 0; i < map.size(); ++i)
            if (map[i] == pixel) out.push_back(static_cast<std::uint8_t>(i));
        return;
    }
    if (form.grey) {
        out.push_back(pixel[0]);
        return;
    }
    out.insert(out.end(), {pixel[2], pixel[1], pixel[0]});
    if (form.bits == 32) out.push_back(pixel[3]);
}

// A width x height image given top row first, left to right, stored in the form asked for.
// Run-length packets take runs of equal pixels, and run on from one row into the next as the
// format allows; the other pixels go in raw packets.
inline std::vector<std::uint8_t> encodeTga(int width, int height, const TgaForm& form,
                                           const std::vector<Rgba>& topDown) {
    std::vector<Rgba> map;
    if (form.colourMapped)
        for (const Rgba& pixel : topDown)
            if (std::find(map.begin(), map.end(), pixel) == map.end()) map.push_back(pixel);
    int type = form.colourMapped ? 1 : form.grey ? 3 : 2;
    std::vector<std::uint8_t> out = {
        0,
        static_cast<std::uint8_t>(form.colourMapped ? 1 : 0),
        static_cast<std::uint8_t>(type + (form.runLength ? 8 : 0)),
        0,
        0,
        static_cast<std::uint8_t>(map.size()),
        static_cast<std::uint8_t>(map.size() >> 8),
        static_cast<std::uint8_t>(form.colourMapped ? 24 : 0),
        0,
        0,
        0,
        0,
        static_cast<std::uint8_t>(width),
        static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height),
        static_cast<std::uint8_t>(height >> 8),
        static_cast<std::uint8_t>(form.bits),
        static_cast<std::uint8_t>(form.alphaBits | (form.rightToLeft ? 0x10 : 0) |
                                  (form.topDown ? 0x20 : 0))};
    for (const Rgba& entry : map) out.insert(out.end(), {entry[2], entry[1], entry[0]});

    std::vector<Rgba> stored;
    for (int row = 0; row < height; ++row) {
        int y = form.topDown ? row : height - 1 - row;
        for (int column = 0; column < width; ++column) {
            int x = form.rightToLeft ? width - 1 - column : column;
            stored.push_back(topDown[static_cast<std::size_t>(y) * width + x]);
        }
    }
    if (!form.runLength) {
        for (const Rgba& pixel : stored) appendPixel(out, form, pixel, map);
        return out;
    }
    for (std::size_t at = 0; at < stored.size();) {
        std::size_t run = 1;
        while (at + run < stored.size() && run < 128 && stored[at + run] == stored[at]) ++run;
        if (run > 1) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            appendPixel(out, form, stored[at], map);
            at += run;
            continue;
        }
        std::size_t raw = 1;
        while (at + raw < stored.size() && raw < 128 &&
               (at + raw + 1 >= stored.size() || stored[at + raw + 1] != stored[at + raw]))
            ++raw;
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        for (std::size_t i = 0; i < raw; ++i) appendPixel(out, form, stored[at + i], map);
        at += raw;
    }
    return out;
}
