// BMP encoding: a 14-byte file header (optional), a 40-byte info header, the palette as
// blue-green-red-zero quads, then the rows, each padded to a multiple of 4 bytes. All fields
// are little-endian.
#include "tools/writers/bmp_writer.h"

#include <algorithm>
#include <cstddef>

#include "tools/writers/little_endian.h"

namespace {

// Both sizes feed the pixel offset, and infoHeaderBytes is also written as the info header's own
// first field, so they must match the fields putHeaders appends.
constexpr std::uint32_t fileHeaderBytes = 14;
constexpr std::uint32_t infoHeaderBytes = 40;

// Rounds the row's bits up to whole 32-bit units, then turns those into bytes. Three pixels at 24
// bits make 72 bits: (72 + 31) / 32 is 3 units, so 12 bytes. Five pixels at 1 bit take 4 bytes.
// The width is widened first so that the product is not computed in int.
std::size_t paddedRowBytes(int width, int bitsPerPixel) {
    std::size_t bits = static_cast<std::size_t>(width) * bitsPerPixel;
    return (bits + 31) / 32 * 4;
}

// The order of the appends is the file format itself. pixelBytes counts the rows with their
// padding, and the palette must follow directly with exactly paletteEntries entries, since the
// offset is computed from that number.
void putHeaders(std::vector<std::uint8_t>& out, int width, int height, const BmpLayout& layout,
                std::uint32_t paletteEntries, std::size_t pixelBytes) {
    // Counted from the start of the file: 40 + 14 = 54 for a 24-bit image with a file header, and
    // 40 + 256 * 4 + 14 = 1078 for a full 8-bit palette.
    std::uint32_t pixelOffset = infoHeaderBytes + paletteEntries * 4;
    if (layout.fileHeader) {
        pixelOffset += fileHeaderBytes;
        out.push_back('B');
        out.push_back('M');
        appendU32(out, static_cast<std::uint32_t>(pixelOffset + pixelBytes));
        appendU32(out, 0);  // two reserved 16-bit fields
        appendU32(out, pixelOffset);
    }
    appendU32(out, infoHeaderBytes);
    appendU32(out, static_cast<std::uint32_t>(width));
    // A negative height is the format's mark for top-down rows; the cast keeps its two's
    // complement bits, so -2 goes out as FE FF FF FF.
    appendU32(out, static_cast<std::uint32_t>(layout.topDown ? -height : height));
    appendU16(out, 1);  // planes
    appendU16(out, static_cast<std::uint16_t>(layout.bitsPerPixel));
    // Only the field changes: the rows are written uncompressed whatever value stands here.
    appendU32(out, layout.compression);
    appendU32(out, static_cast<std::uint32_t>(pixelBytes));
    appendU32(out, 2835);  // 72 dots an inch, as pixels a metre, both ways
    appendU32(out, 2835);
    appendU32(out, paletteEntries);
    appendU32(out, 0);  // all colours important
}

// Whether width x height pixels of `valuesPerPixel` values each can be written from `values`
// at this depth: anything else would read past the caller's pixels or write past a row.
bool writable(int width, int height, std::size_t values, std::size_t valuesPerPixel, int bits,
              bool indexed) {
    bool depthFits = indexed ? bits == 1 || bits == 4 || bits == 8 : bits == 24 || bits == 32;
    // The sides are tested before the division, so a zero width never divides. Dividing avoids a
    // product that could overflow, and rounding down is still exact: 2 x 2 RGB pixels need 12
    // values, and 11 give 11 / 3 / 2 = 1, less than the height of 2.
    return depthFits && width > 0 && height > 0 &&
           values / valuesPerPixel / static_cast<std::size_t>(width) >=
               static_cast<std::size_t>(height);
}

// Row `fileRow` of the file in image order (bottom row first), whatever order the file uses.
int imageRow(int fileRow, int height, bool topDown) {
    // With a height of 3, file row 0 of a top-down file is image row 2, the top one.
    return topDown ? height - 1 - fileRow : fileRow;
}

// Relies on encodeBmp having checked the size and depth; the source pointer below is not checked
// again.
std::vector<std::uint8_t> encodeDirect(int width, int height, const std::vector<std::uint8_t>& rgb,
                                       const BmpLayout& layout) {
    std::size_t rowBytes = paddedRowBytes(width, layout.bitsPerPixel);
    std::vector<std::uint8_t> out;
    putHeaders(out, width, height, layout, 0, rowBytes * height);
    int bytesPerPixel = layout.bitsPerPixel / 8;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        std::size_t rowStart = out.size();
        const std::uint8_t* source =
            &rgb[static_cast<std::size_t>(imageRow(fileRow, height, layout.topDown)) * width * 3];
        for (int x = 0; x < width; ++x, source += 3) {
            out.push_back(source[2]);
            out.push_back(source[1]);
            out.push_back(source[0]);
            if (bytesPerPixel == 4) out.push_back(0);
        }
        // Zero-fills the row's padding: three 24-bit pixels give 9 bytes, extended to 12. At 32
        // bits the row is already full.
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeBmp24(int width, int height,
                                      const std::vector<std::uint8_t>& rgbBottomUp) {
    return encodeBmp(width, height, rgbBottomUp, BmpLayout{});
}

std::vector<std::uint8_t> encodeBmp(int width, int height,
                                    const std::vector<std::uint8_t>& rgbBottomUp,
                                    const BmpLayout& layout) {
    int bits = layout.bitsPerPixel;
    // Every depth but 24 and 32 counts as indexed here, so an unsupported one such as 16 is turned
    // down by writable's list of palette depths.
    bool indexed = bits != 24 && bits != 32;
    if (!writable(width, height, rgbBottomUp.size(), 3, bits, indexed)) return {};
    if (!indexed) return encodeDirect(width, height, rgbBottomUp, layout);

    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> indices;
    for (std::size_t i = 0; i + 2 < rgbBottomUp.size(); i += 3) {
        std::array<std::uint8_t, 3> colour{rgbBottomUp[i], rgbBottomUp[i + 1], rgbBottomUp[i + 2]};
        auto found = std::find(palette.begin(), palette.end(), colour);
        if (found == palette.end()) {
            // Tested only when a new colour is about to be added: at 1 bit the third distinct
            // colour ends the encoding. The limit also keeps every index within a byte.
            if (palette.size() == (std::size_t{1} << layout.bitsPerPixel)) return {};
            // Inserting may move the palette's storage, so found takes the returned iterator
            // before the index is computed from it.
            found = palette.insert(palette.end(), colour);
        }
        indices.push_back(static_cast<std::uint8_t>(found - palette.begin()));
    }
    return encodeBmpIndexed(width, height, indices, palette, layout);
}

std::vector<std::uint8_t> encodeBmpIndexed(int width, int height,
                                           const std::vector<std::uint8_t>& indicesBottomUp,
                                           const std::vector<std::array<std::uint8_t, 3>>& palette,
                                           const BmpLayout& layout) {
    int bits = layout.bitsPerPixel;
    // Checked here as well because callers can come directly, without encodeBmp; one value per
    // pixel this time.
    if (!writable(width, height, indicesBottomUp.size(), 1, bits, true)) return {};
    std::size_t rowBytes = paddedRowBytes(width, bits);
    std::vector<std::uint8_t> out;
    putHeaders(out, width, height, layout, static_cast<std::uint32_t>(palette.size()),
               rowBytes * height);
    for (const auto& entry : palette) {
        out.push_back(entry[2]);
        out.push_back(entry[1]);
        out.push_back(entry[0]);
        out.push_back(0);
    }
    // Pixels fill each byte from its most significant bits on.
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        // Starts as zeros because pixels are OR-ed in, and whatever they leave untouched serves as
        // padding.
        std::vector<std::uint8_t> row(rowBytes, 0);
        std::size_t first =
            static_cast<std::size_t>(imageRow(fileRow, height, layout.topDown)) * width;
        for (int x = 0; x < width; ++x) {
            std::size_t bit = static_cast<std::size_t>(x) * bits;
            // At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0, sharing byte 0. At 1 bit, pixel
            // 9 lands in byte 1 with a shift of 6.
            int shift = 8 - bits - static_cast<int>(bit % 8);
            // The mask keeps an oversized index out of its neighbours' bits: 19 at 4 bits is
            // stored as 3.
            row[bit / 8] |= static_cast<std::uint8_t>(
                (indicesBottomUp[first + x] & ((1 << bits) - 1)) << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
