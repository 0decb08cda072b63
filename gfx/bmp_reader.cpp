// Our own BMP reader. Layout read (all fields little-endian):
//   optional file header, 14 bytes: "BM", file size (32), two reserved (16 each), pixel offset (32)
//   info header, 40 bytes or one of its longer successors (52, 56, 108 for V4, 124 for V5),
//   which all start with the same 40: size (32), width (s32), height (s32, negative: rows
//   stored top first), planes (16), bits a pixel (16), compression (32), image size, two
//   resolutions, colours used (32), colours important; the longer ones go on with the red,
//   green, blue and alpha masks (32 each)
//   with bit fields and the 40-byte header: the red, green and blue masks (and alpha, for
//   BI_ALPHABITFIELDS) right after the header
//   palette of blue-green-red-unused quads (for 1, 4 and 8 bits), then the rows, each padded
//   to a multiple of 4 bytes, or the run-length codes.
// Every size and offset is checked in 64-bit arithmetic against the buffer before any read.
#include "gfx/bmp_reader.h"

#include <array>
#include <optional>

namespace {

constexpr std::size_t fileHeaderBytes = 14;
constexpr std::size_t coreInfoBytes = 40;
constexpr std::uint32_t uncompressed = 0;  // BI_RGB
constexpr std::uint32_t runLength8 = 1;    // BI_RLE8
constexpr std::uint32_t runLength4 = 2;    // BI_RLE4
constexpr std::uint32_t bitFields = 3;     // BI_BITFIELDS
constexpr std::uint32_t alphaBitFields = 6;

class ByteView {
  public:
    ByteView(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool holds(std::int64_t offset, std::int64_t count) const {
        return offset >= 0 && count >= 0 && offset <= static_cast<std::int64_t>(size) &&
               count <= static_cast<std::int64_t>(size) - offset;
    }
    std::int64_t length() const { return static_cast<std::int64_t>(size); }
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

// One colour channel of a bit-field pixel: where its bits sit and how many there are.
struct Channel {
    int shift = 0;
    int bits = 0;

    // The channel's value widened (or narrowed) to 8 bits, rounded: 31 of 5 bits is 255.
    std::uint8_t from(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        std::uint64_t most = (std::uint64_t{1} << bits) - 1;
        std::uint64_t value = (pixel >> shift) & most;
        return static_cast<std::uint8_t>((value * 255 + most / 2) / most);
    }
};

// A mask of one run of set bits, or none for a mask with a gap, which no writer makes.
std::optional<Channel> channelOf(std::uint32_t mask) {
    Channel channel;
    if (mask == 0) return channel;
    while (!(mask >> channel.shift & 1)) ++channel.shift;
    std::uint64_t run = mask >> channel.shift;
    if ((run & (run + 1)) != 0) return std::nullopt;
    while (run >> channel.bits) ++channel.bits;
    return channel;
}

enum class Coding { indexed, runLength, masked, bgr24 };

struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here; topDown tells the stored order
    bool topDown = false;
    int bitsPerPixel = 0;
    Coding coding = Coding::bgr24;
    std::array<Channel, 3> channels;  // red, green, blue of 16- and 32-bit pixels
    std::int64_t paletteAt = 0;
    std::int64_t paletteEntries = 0;
    std::int64_t pixelsAt = 0;
    std::int64_t strideBytes = 0;
};

using Refusal = const char*;

bool knownInfoSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The depths a BMP may have; another (0, say) is named as the fault rather than the
// compression.
bool knownDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The coding of a depth and compression, or none for a pair no BMP writer makes.
std::optional<Coding> codingOf(int bits, std::uint32_t compression) {
    if (compression == uncompressed) {
        if (bits == 1 || bits == 4 || bits == 8) return Coding::indexed;
        if (bits == 16 || bits == 32) return Coding::masked;
        if (bits == 24) return Coding::bgr24;
    }
    if ((compression == runLength8 && bits == 8) || (compression == runLength4 && bits == 4))
        return Coding::runLength;
    if ((compression == bitFields || compression == alphaBitFields) && (bits == 16 || bits == 32))
        return Coding::masked;
    return std::nullopt;
}

// Uncompressed 16- and 32-bit files use fixed masks: 5-5-5 and 8-8-8, the top bits unused.
// With bit fields the masks come from the longer headers or right after the 40-byte one.
// Alpha masks are not read: the colour channels are taken as stored, as for every 32-bit
// file before bit fields were read.
Refusal readMasks(const ByteView& bytes, std::int64_t infoAt, std::uint32_t infoSize,
                  std::uint32_t compression, BmpHeader& header, std::int64_t& paletteAt) {
    std::uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
    if (header.bitsPerPixel == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (compression != uncompressed) {
        std::int64_t masksAt = infoAt + coreInfoBytes;
        if (infoSize == coreInfoBytes) paletteAt += compression == alphaBitFields ? 16 : 12;
        if (!bytes.holds(masksAt, 12)) return "truncated BMP file";
        for (int i = 0; i < 3; ++i) masks[i] = bytes.u32(masksAt + 4 * i);
    }
    for (int i = 0; i < 3; ++i) {
        std::optional<Channel> channel = channelOf(masks[i]);
        if (!channel) return "unsupported BMP bit fields";
        header.channels[i] = *channel;
    }
    return nullptr;
}

// Reads and checks the headers; the refusal for anything outside what the decoder handles.
Refusal readHeader(const ByteView& bytes, BmpHeader& header) {
    bool hasFileHeader = bytes.holds(0, 2) && bytes.at(0)[0] == 'B' && bytes.at(0)[1] == 'M';
    std::int64_t infoAt = hasFileHeader ? fileHeaderBytes : 0;
    if (!bytes.holds(infoAt, coreInfoBytes)) return "truncated BMP file";
    std::uint32_t infoSize = bytes.u32(infoAt);
    if (!knownInfoSize(infoSize)) return "not a BMP file";
    if (!bytes.holds(infoAt, infoSize)) return "truncated BMP file";

    header.width = bytes.s32(infoAt + 4);
    std::int64_t storedHeight = bytes.s32(infoAt + 8);
    header.bitsPerPixel = static_cast<int>(bytes.u16(infoAt + 14));
    std::uint32_t compression = bytes.u32(infoAt + 16);
    std::int64_t coloursUsed = bytes.u32(infoAt + 32);

    // Embedded JPEG or PNG, and compressions no writer pairs with the depth, are refused
    // rather than misread.
    std::optional<Coding> coding = codingOf(header.bitsPerPixel, compression);
    if (!coding)
        return knownDepth(header.bitsPerPixel) ? "unsupported BMP compression"
                                               : "unsupported BMP depth";
    header.coding = *coding;

    // Rows stored top row first (negative height) are accepted and flipped while decoding;
    // run-length codes have no such form.
    header.topDown = storedHeight < 0;
    header.height = header.topDown ? -storedHeight : storedHeight;
    if (header.topDown && header.coding == Coding::runLength) return "unsupported BMP compression";
    if (header.width <= 0 || header.height <= 0 || header.width > maxImageSide ||
        header.height > maxImageSide || header.width * header.height > maxImagePixels)
        return "bad BMP image size";

    header.paletteAt = infoAt + infoSize;
    if (header.coding == Coding::masked) {
        Refusal refusal = readMasks(bytes, infoAt, infoSize, compression, header, header.paletteAt);
        if (refusal) return refusal;
    }

    // A palette larger than the depth can index is an inconsistent header, not an image.
    std::int64_t paletteBytes = coloursUsed * 4;
    if (header.bitsPerPixel <= 8) {
        std::int64_t mostEntries = std::int64_t{1} << header.bitsPerPixel;
        header.paletteEntries = coloursUsed == 0 ? mostEntries : coloursUsed;
        if (header.paletteEntries > mostEntries) return "bad BMP palette";
        paletteBytes = header.paletteEntries * 4;
    }
    if (!bytes.holds(header.paletteAt, paletteBytes)) return "truncated BMP file";

    // Without a file header nothing gives the pixel offset: the rows follow the palette.
    header.pixelsAt = hasFileHeader ? std::int64_t{bytes.u32(10)} : header.paletteAt + paletteBytes;
    header.strideBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    // Run-length codes have no fixed length; they are checked code by code.
    std::int64_t pixelBytes = header.coding == Coding::runLength ? 0 : header.strideBytes;
    if (!bytes.holds(header.pixelsAt, pixelBytes * header.height)) return "truncated BMP file";
    return nullptr;
}

// Palette entry index as RGB; false when the index lies past the palette.
bool paletteColour(const ByteView& bytes, const BmpHeader& header, std::int64_t index,
                   std::uint8_t* rgb) {
    if (index >= header.paletteEntries) return false;
    const std::uint8_t* entry = bytes.at(header.paletteAt + index * 4);
    rgb[0] = entry[2];
    rgb[1] = entry[1];
    rgb[2] = entry[0];
    return true;
}

// One stored row into RGB; false when a pixel names a colour past the palette.
bool decodeRow(const ByteView& bytes, const BmpHeader& header, const std::uint8_t* row,
               std::uint8_t* rgb) {
    int bits = header.bitsPerPixel;
    if (header.coding == Coding::bgr24) {
        for (std::int64_t x = 0; x < header.width; ++x, row += 3, rgb += 3) {
            rgb[0] = row[2];
            rgb[1] = row[1];
            rgb[2] = row[0];
        }
        return true;
    }
    if (header.coding == Coding::masked) {
        for (std::int64_t x = 0; x < header.width; ++x, rgb += 3) {
            std::uint32_t pixel = bits == 16 ? ByteView(row, 2).u16(0) : ByteView(row, 4).u32(0);
            row += bits / 8;
            for (int i = 0; i < 3; ++i) rgb[i] = header.channels[i].from(pixel);
        }
        return true;
    }
    // Indexed pixels fill each byte from its most significant bits on.
    unsigned mask = (1u << bits) - 1;
    for (std::int64_t x = 0; x < header.width; ++x, rgb += 3) {
        std::int64_t bit = x * bits;
        int shift = 8 - bits - static_cast<int>(bit % 8);
        if (!paletteColour(bytes, header, (row[bit / 8] >> shift) & mask, rgb)) return false;
    }
    return true;
}

Refusal decodeRows(const ByteView& bytes, const BmpHeader& header, TextureImage& image) {
    RowProgress progress(header.width);
    for (std::int64_t y = 0; y < header.height; ++y, progress.row()) {
        std::int64_t storedRow = header.topDown ? header.height - 1 - y : y;
        const std::uint8_t* row = bytes.at(header.pixelsAt + storedRow * header.strideBytes);
        if (!decodeRow(bytes, header, row, &image.pixels[y * image.rowBytes]))
            return "BMP pixel outside its palette";
    }
    return nullptr;
}

// Run-length codes, bottom row first: a count and an index (RLE4: two indices taken in turn),
// or 0 and an escape: 0 ends the row, 1 ends the image, 2 moves right and up by the next two
// bytes, 3 or more is a run of that many literal indices, padded to an even byte count.
// Pixels no code reaches (skipped by a move or an early end of row) stay black. A run past the
// row's end is damage; codes that stop before the end of the image or of the last row are a
// cut-off file.
class RunLengthDecoder {
  public:
    RunLengthDecoder(const ByteView& bytes, const BmpHeader& header, TextureImage& image)
        : bytes(bytes), header(header), image(image), at(header.pixelsAt) {}

    Refusal run() {
        while (bytes.holds(at, 2)) {
            std::uint32_t count = bytes.at(at)[0];
            std::uint32_t value = bytes.at(at)[1];
            at += 2;
            Refusal refusal = count > 0 ? repeat(count, value) : escape(value);
            if (refusal) return refusal;
            if (ended) return nullptr;
        }
        return y >= header.height ? nullptr : "truncated BMP file";
    }

  private:
    Refusal repeat(std::uint32_t count, std::uint32_t value) {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t index = header.bitsPerPixel == 8 ? value
                                  : i % 2 == 0             ? value >> 4
                                                           : value & 0x0F;
            if (Refusal refusal = put(index)) return refusal;
        }
        return nullptr;
    }

    Refusal escape(std::uint32_t code) {
        if (code == 0) {
            x = 0;
            ++y;
            progress.row();
        } else if (code == 1) {
            ended = true;
        } else if (code == 2) {
            if (!bytes.holds(at, 2)) return "truncated BMP file";
            x += bytes.at(at)[0];
            y += bytes.at(at)[1];
            at += 2;
        } else {
            return literals(code);
        }
        return nullptr;
    }

    Refusal literals(std::uint32_t count) {
        bool eightBits = header.bitsPerPixel == 8;
        std::int64_t dataBytes = eightBits ? count : (count + 1) / 2;
        if (!bytes.holds(at, dataBytes)) return "truncated BMP file";
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t byte = bytes.at(at)[eightBits ? i : i / 2];
            std::uint32_t index = eightBits ? byte : i % 2 == 0 ? byte >> 4 : byte & 0x0F;
            if (Refusal refusal = put(index)) return refusal;
        }
        at += (dataBytes + 1) / 2 * 2;
        return nullptr;
    }

    Refusal put(std::uint32_t index) {
        if (x >= header.width || y >= header.height) return "damaged BMP run-length data";
        std::uint8_t* rgb = &image.pixels[(y * header.width + x) * 3];
        if (!paletteColour(bytes, header, index, rgb)) return "BMP pixel outside its palette";
        ++x;
        return nullptr;
    }

    const ByteView& bytes;
    const BmpHeader& header;
    TextureImage& image;
    RowProgress progress{header.width};
    std::int64_t at;
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool ended = false;
};

}  // namespace

std::unique_ptr<TextureImage> decodeBmp(const std::uint8_t* data, std::size_t size,
                                        std::string* reason) {
    ByteView bytes(data, size);
    BmpHeader header;
    Refusal refusal = readHeader(bytes, header);
    auto image = std::make_unique<TextureImage>();
    if (!refusal) {
        image->width = static_cast<int>(header.width);
        image->height = static_cast<int>(header.height);
        image->rowBytes = image->width * 3;
        image->pixels.resize(static_cast<std::size_t>(image->rowBytes) * image->height);
        refusal = header.coding == Coding::runLength ? RunLengthDecoder(bytes, header, *image).run()
                                                     : decodeRows(bytes, header, *image);
    }
    if (!refusal) return image;
    if (reason) *reason = refusal;
    return nullptr;
}

std::unique_ptr<TextureImage> readBmpImage(const char* path, std::string* reason) {
    // A missing file gives no image and no message of its own.
    return decodeImageFile(path, decodeBmp, reason);
}
