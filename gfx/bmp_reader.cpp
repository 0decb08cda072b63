// Our own BMP reader. Layout read (all fields little-endian):
//   optional file header, 14 bytes: "BM", file size (32), two reserved (16 each), pixel offset (32)
//   info header, 40 bytes or one of its longer successors (52, 56, 108, 124), which all start
//   with the same 40: size (32), width (s32), height (s32, negative: rows stored top first),
//   planes (16), bits a pixel (16), compression (32), image size, two resolutions, colours
//   used (32), colours important
//   palette of blue-green-red-unused quads (for 1, 4 and 8 bits), then the rows, each padded
//   to a multiple of 4 bytes.
// Every size and offset is checked in 64-bit arithmetic against the buffer before any read.
#include "gfx/bmp_reader.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t fileHeaderBytes = 14;
constexpr std::size_t coreInfoBytes = 40;
constexpr std::uint32_t uncompressed = 0;  // BI_RGB

class ByteView {
  public:
    ByteView(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool holds(std::int64_t offset, std::int64_t count) const {
        return offset >= 0 && count >= 0 && offset <= static_cast<std::int64_t>(size) &&
               count <= static_cast<std::int64_t>(size) - offset;
    }
    const std::uint8_t* at(std::int64_t offset) const { return data + offset; }
    std::uint32_t u16(std::int64_t offset) const { return data[offset] | data[offset + 1] << 8; }
    std::uint32_t u32(std::int64_t offset) const {
        return u16(offset) | static_cast<std::uint32_t>(u16(offset + 2)) << 16;
    }
    std::int32_t s32(std::int64_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

  private:
    const std::uint8_t* data;
    std::size_t size;
};

struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here; topDown tells the stored order
    bool topDown = false;
    int bitsPerPixel = 0;
    std::int64_t paletteAt = 0;
    std::int64_t paletteEntries = 0;
    std::int64_t pixelsAt = 0;
    std::int64_t strideBytes = 0;
};

bool knownInfoSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool knownDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Reads and checks the headers; none for anything outside what the decoder handles.
std::optional<BmpHeader> readHeader(const ByteView& bytes) {
    bool hasFileHeader = bytes.holds(0, 2) && bytes.at(0)[0] == 'B' && bytes.at(0)[1] == 'M';
    std::int64_t infoAt = hasFileHeader ? fileHeaderBytes : 0;
    if (!bytes.holds(infoAt, coreInfoBytes)) return std::nullopt;
    std::uint32_t infoSize = bytes.u32(infoAt);
    if (!knownInfoSize(infoSize) || !bytes.holds(infoAt, infoSize)) return std::nullopt;

    BmpHeader header;
    header.width = bytes.s32(infoAt + 4);
    std::int64_t storedHeight = bytes.s32(infoAt + 8);
    header.bitsPerPixel = static_cast<int>(bytes.u16(infoAt + 14));
    std::uint32_t compression = bytes.u32(infoAt + 16);
    std::int64_t coloursUsed = bytes.u32(infoAt + 32);

    // RLE, bit fields, embedded JPEG or PNG and the rest are refused rather than misread.
    if (compression != uncompressed || !knownDepth(header.bitsPerPixel)) return std::nullopt;

    // Rows stored top row first (negative height) are accepted and flipped while decoding.
    header.topDown = storedHeight < 0;
    header.height = header.topDown ? -storedHeight : storedHeight;
    if (header.width <= 0 || header.height <= 0 || header.width > maxImageSide ||
        header.height > maxImageSide || header.width * header.height > maxImagePixels)
        return std::nullopt;

    // A palette larger than the depth can index is an inconsistent header, not an image.
    std::int64_t paletteBytes = coloursUsed * 4;
    if (header.bitsPerPixel <= 8) {
        std::int64_t mostEntries = std::int64_t{1} << header.bitsPerPixel;
        header.paletteEntries = coloursUsed == 0 ? mostEntries : coloursUsed;
        if (header.paletteEntries > mostEntries) return std::nullopt;
        paletteBytes = header.paletteEntries * 4;
    }
    header.paletteAt = infoAt + infoSize;
    if (!bytes.holds(header.paletteAt, paletteBytes)) return std::nullopt;

    // Without a file header nothing gives the pixel offset: the rows follow the palette.
    header.pixelsAt = hasFileHeader ? std::int64_t{bytes.u32(10)} : header.paletteAt + paletteBytes;
    header.strideBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    if (!bytes.holds(header.pixelsAt, header.strideBytes * header.height)) return std::nullopt;
    return header;
}

// One stored row into RGB; false when a pixel names a colour past the palette.
bool decodeRow(const ByteView& bytes, const BmpHeader& header, const std::uint8_t* row,
               std::uint8_t* rgb) {
    int bits = header.bitsPerPixel;
    if (bits >= 24) {
        int step = bits / 8;
        for (std::int64_t x = 0; x < header.width; ++x, row += step, rgb += 3) {
            rgb[0] = row[2];
            rgb[1] = row[1];
            rgb[2] = row[0];
        }
        return true;
    }
    // Indexed pixels fill each byte from its most significant bits on.
    unsigned mask = (1u << bits) - 1;
    for (std::int64_t x = 0; x < header.width; ++x, rgb += 3) {
        std::int64_t bit = x * bits;
        int shift = 8 - bits - static_cast<int>(bit % 8);
        std::int64_t index = (row[bit / 8] >> shift) & mask;
        if (index >= header.paletteEntries) return false;
        const std::uint8_t* entry = bytes.at(header.paletteAt + index * 4);
        rgb[0] = entry[2];
        rgb[1] = entry[1];
        rgb[2] = entry[0];
    }
    return true;
}

}  // namespace

std::unique_ptr<TextureImage> decodeBmp(const std::uint8_t* data, std::size_t size) {
    ByteView bytes(data, size);
    std::optional<BmpHeader> header = readHeader(bytes);
    if (!header) return nullptr;

    auto image = std::make_unique<TextureImage>();
    image->width = static_cast<int>(header->width);
    image->height = static_cast<int>(header->height);
    image->rowBytes = image->width * 3;
    image->pixels.resize(static_cast<std::size_t>(image->rowBytes) * image->height);
    for (std::int64_t y = 0; y < header->height; ++y) {
        std::int64_t storedRow = header->topDown ? header->height - 1 - y : y;
        const std::uint8_t* row = bytes.at(header->pixelsAt + storedRow * header->strideBytes);
        if (!decodeRow(bytes, *header, row, &image->pixels[y * image->rowBytes])) return nullptr;
    }
    return image;
}

std::unique_ptr<TextureImage> readBmpImage(const char* path) {
    if (!path) return nullptr;
    // Existence test first: a missing file gives no image and no message of its own.
    std::FILE* file = std::fopen(path, "r");
    if (!file) return nullptr;
    std::fclose(file);

    file = std::fopen(path, "rb");
    if (!file) return nullptr;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return decodeBmp(bytes.data(), bytes.size());
}
