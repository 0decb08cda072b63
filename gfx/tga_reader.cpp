// TGA decoding with stb_image (Debian's libstb), which is used for TGA and nothing else: TGA has
// no signature, so the header is checked here first to be a TGA header, and a header whose
// colour-map type is 0 or 1 cannot begin any of the other formats stb_image reads (each of
// their signatures has a second byte above 1). The size is taken from the header, through
// stbi_info_from_memory, and bounded before anything is decoded. The bytes reach stb_image
// through read callbacks, so that a long decode reports its progress as it reads.
//
// The 18-byte header: ID length, colour-map type, image type, colour-map first entry (2),
// colour-map length (2), colour-map entry bits, x and y origin (2 each), width and height (2
// each, little-endian), bits a pixel, and the descriptor: alpha bits in its low four bits,
// right-to-left in bit 4, top-to-bottom in bit 5.
#include "gfx/tga_reader.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t headerBytes = 18;
constexpr int rightToLeft = 0x10;
constexpr int alphaBits = 0x0F;
// Bytes stb_image reads between two load-progress reports.
constexpr std::size_t bytesPerProgressReport = 64 * 1024;

int u16At(const std::uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8;
}

bool isTgaHeader(const std::uint8_t* data, std::size_t size) {
    if (size < headerBytes) return false;
    int colourMapType = data[1];
    int imageType = data[2];
    if (colourMapType == 1) return imageType == 1 || imageType == 9;
    return colourMapType == 0 &&
           (imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11);
}

// An uncompressed file must hold every pixel; stb_image would fill a cut-off file with black.
// Run-length coded files are checked as they are read (TgaInput::pastEnd).
bool holdsEveryPixel(const std::uint8_t* data, std::size_t size, std::int64_t pixels) {
    int imageType = data[2];
    if (imageType >= 9) return true;
    std::int64_t mapBytes = data[1] == 1 ? std::int64_t{u16At(data + 5)} * ((data[7] + 7) / 8) : 0;
    std::int64_t needed = headerBytes + data[0] + mapBytes + pixels * ((data[16] + 7) / 8);
    return static_cast<std::int64_t>(size) >= needed;
}

struct TgaInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::size_t sinceReport = 0;
    // stb_image asked for a byte when every byte had been read: the file is cut short.
    bool pastEnd = false;
};

int readInput(void* user, char* into, int wanted) {
    auto* input = static_cast<TgaInput*>(user);
    if (input->at == input->size) input->pastEnd = true;
    std::size_t count =
        std::min(static_cast<std::size_t>(std::max(wanted, 0)), input->size - input->at);
    if (count > 0) std::memcpy(into, input->data + input->at, count);
    input->at += count;
    input->sinceReport += count;
    if (input->sinceReport >= bytesPerProgressReport) {
        input->sinceReport = 0;
        reportLoadProgress();
    }
    return static_cast<int>(count);
}

void skipInput(void* user, int count) {
    auto* input = static_cast<TgaInput*>(user);
    std::size_t left = input->size - input->at;
    input->at += count < 0 ? 0 : std::min(static_cast<std::size_t>(count), left);
}

int inputEnded(void* user) {
    auto* input = static_cast<TgaInput*>(user);
    return input->at == input->size;
}

// stb_image's rows, top row first, RGB or RGBA, as RGB rows bottom row first, alpha laid over
// black; a file stored right to left has its rows turned round.
void storeBottomUp(const stbi_uc* decoded, int channels, bool mirrored, TextureImage& image) {
    image.rowBytes = image.width * 3;
    image.pixels.resize(static_cast<std::size_t>(image.rowBytes) * image.height);
    RowProgress progress(image.width);
    for (int y = 0; y < image.height; ++y, progress.row()) {
        const stbi_uc* from = decoded + static_cast<std::size_t>(y) * image.width * channels;
        std::uint8_t* row =
            &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * image.rowBytes];
        for (int x = 0; x < image.width; ++x, from += channels) {
            std::uint8_t* to = row + 3 * (mirrored ? image.width - 1 - x : x);
            for (int i = 0; i < 3; ++i)
                to[i] = channels == 4 ? static_cast<std::uint8_t>((from[i] * from[3] + 127) / 255)
                                      : from[i];
        }
    }
}

const char* decodeInto(const std::uint8_t* data, std::size_t size, TextureImage& image) {
    if (!isTgaHeader(data, size)) return "not a TGA file";
    int width = 0;
    int height = 0;
    int channels = 0;
    int length = static_cast<int>(std::min<std::size_t>(size, 1u << 30));
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return "not a TGA file";
    if (width > maxImageSide || height > maxImageSide ||
        std::int64_t{width} * height > maxImagePixels)
        return "image too large";
    if (!holdsEveryPixel(data, size, std::int64_t{width} * height)) return "truncated TGA file";

    // A 32-bit (or grey and alpha) file whose header gives no alpha bits stores no alpha in its
    // fourth byte (often 0 throughout), so that byte is dropped.
    bool withAlpha = (channels == 2 || channels == 4) && (data[17] & alphaBits) != 0;
    int wanted = withAlpha ? 4 : 3;
    TgaInput input{data, size};
    const stbi_io_callbacks callbacks{readInput, skipInput, inputEnded};
    stbi_uc* decoded =
        stbi_load_from_callbacks(&callbacks, &input, &width, &height, &channels, wanted);
    if (!decoded)
        return std::strcmp(stbi_failure_reason(), "outofmem") == 0 ? "out of memory"
                                                                   : "damaged TGA file";
    if (input.pastEnd) {
        stbi_image_free(decoded);
        return "truncated TGA file";
    }
    image.width = width;
    image.height = height;
    storeBottomUp(decoded, wanted, (data[17] & rightToLeft) != 0, image);
    stbi_image_free(decoded);
    return nullptr;
}

}  // namespace

std::unique_ptr<TextureImage> decodeTga(const std::uint8_t* data, std::size_t size,
                                        std::string* reason) {
    auto image = std::make_unique<TextureImage>();
    const char* refusal = decodeInto(data, size, *image);
    if (!refusal) return image;
    if (reason) *reason = refusal;
    return nullptr;
}

std::unique_ptr<TextureImage> readTgaImage(const char* path, std::string* reason) {
    return decodeImageFile(path, decodeTga, reason);
}
