// The JPEG reader: RGB, grey and CMYK files come out as RGB rows bottom row first; a missing
// file is reported; data the decoder rejects, and a directory in a file's place, give no
// image and the decoder's reason, and never end the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/jpeg_reader.h"
#include "tests/gfx/image_fixtures.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/jpeg_writer.h"

namespace {

constexpr int tolerance = 12;  // JPEG is lossy; flat areas come back within a few levels

// width x height pixels of `components` bytes, top half `top`, bottom half `bottom`, top
// row first as the writer wants them.
std::vector<std::uint8_t> halves(int width, int height, const std::vector<std::uint8_t>& top,
                                 const std::vector<std::uint8_t>& bottom) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& colour = y < height / 2 ? top : bottom;
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
    return pixels;
}

// The RGB pixel at column x of row y, rows counted from the bottom as the image stores them.
std::vector<int> pixelAt(const TextureImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[y * image.rowBytes + x * 3];
    return {p[0], p[1], p[2]};
}

void expectNear(const std::vector<int>& actual, const std::vector<int>& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

// Removes the Adobe marker (APP14), so that a CMYK file's values count as plain ink.
std::vector<std::uint8_t> withoutAdobeMarker(std::vector<std::uint8_t> bytes) {
    for (std::size_t at = 2; at + 4 <= bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xEE) {
            std::size_t length = bytes[at + 2] << 8 | bytes[at + 3];
            bytes.erase(bytes.begin() + at, bytes.begin() + at + 2 + length);
            break;
        }
    return bytes;
}

class JpegReader : public testing::Test {
  protected:
    TestPlatform platform;
    TemporaryWorkingDirectory directory;

    std::unique_ptr<TextureImage> readBytes(const std::vector<std::uint8_t>& bytes) {
        writeFileBytes("data/image.jpg", bytes);
        return readJpegImage("data/image.jpg");
    }
};

TEST_F(JpegReader, RgbFileComesOutBottomRowFirst) {
    std::unique_ptr<TextureImage> image =
        readBytes(encodeJpeg(64, 32, 3, halves(64, 32, {255, 0, 0}, {0, 0, 255}), 95));

    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 32);
    EXPECT_EQ(image->rowBytes, 192);
    ASSERT_EQ(image->pixels.size(), 64u * 32u * 3u);
    expectNear(pixelAt(*image, 5, 0), {0, 0, 255});   // the image's bottom edge
    expectNear(pixelAt(*image, 5, 31), {255, 0, 0});  // its top edge
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(JpegReader, GreyFileComesOutAsRgb) {
    std::unique_ptr<TextureImage> image =
        readBytes(encodeJpeg(4, 2, 1, {40, 40, 40, 40, 200, 200, 200, 200}, 100));

    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rowBytes, 12);
    ASSERT_EQ(image->pixels.size(), 24u);
    expectNear(pixelAt(*image, 3, 0), {200, 200, 200});
    expectNear(pixelAt(*image, 0, 1), {40, 40, 40});
}

TEST_F(JpegReader, CmykFileWithAdobeMarkerIsConvertedFromInvertedInk) {
    // Inverted ink: 255 is no ink. Red is no cyan and no black, full magenta and yellow.
    std::vector<std::uint8_t> cmyk = halves(8, 8, {255, 0, 0, 255}, {0, 0, 255, 255});
    std::unique_ptr<TextureImage> image = readBytes(encodeJpeg(8, 8, 4, cmyk, 100));

    ASSERT_TRUE(image);
    EXPECT_EQ(image->rowBytes, 24);
    expectNear(pixelAt(*image, 2, 7), {255, 0, 0});
    expectNear(pixelAt(*image, 2, 0), {0, 0, 255});
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(JpegReader, CmykFileWithoutAdobeMarkerIsConvertedFromPlainInk) {
    std::vector<std::uint8_t> cmyk = halves(8, 8, {0, 255, 255, 0}, {0, 0, 0, 128});
    std::unique_ptr<TextureImage> image =
        readBytes(withoutAdobeMarker(encodeJpeg(8, 8, 4, cmyk, 100)));

    ASSERT_TRUE(image);
    expectNear(pixelAt(*image, 2, 7), {255, 0, 0});
    expectNear(pixelAt(*image, 2, 0), {127, 127, 127});
}

TEST_F(JpegReader, MissingFileIsReportedGivesNoImageAndSaysSo) {
    std::string reason;
    EXPECT_FALSE(readJpegImage("data/missing.jpg", &reason));

    EXPECT_EQ(reason, "no such file");
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Unable to load JPG File!");
    EXPECT_EQ(platform.boxes[0].caption, "Error");
    EXPECT_EQ(platform.boxes[0].icon, MessageIcon::none);
    EXPECT_EQ(platform.boxes[0].buttons, MessageButtons::ok);
    EXPECT_EQ(platform.boxes[0].owner, MessageOwner::mainWindow);
}

TEST_F(JpegReader, HeaderClaimingAHugeImageIsRefusedBeforeDecoding) {
    std::vector<std::uint8_t> bytes = encodeJpeg(8, 8, 3, halves(8, 8, {9, 9, 9}, {9, 9, 9}), 90);
    for (std::size_t at = 2; at + 9 <= bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) {  // start of frame: height, width
            bytes[at + 5] = bytes[at + 7] = 0xFD;
            bytes[at + 6] = bytes[at + 8] = 0xE8;  // 65000 x 65000
            break;
        }
    EXPECT_FALSE(readBytes(bytes));
}

struct RejectedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string reason;  // libjpeg's own message
};

TEST_F(JpegReader, DataTheDecoderRejectsGivesNoImageAndTheDecodersReason) {
    std::vector<RejectedCase> cases = {
        {"Text", {'t', 'e', 'x', 't'}, "Not a JPEG file: starts with 0x74 0x65"},
        {"Empty", {}, "Empty input file"},
        {"StartOfImageOnly", {0xFF, 0xD8, 0x12, 0x34, 0x56}, "JPEG datastream contains no image"},
    };
    for (const RejectedCase& rejected : cases) {
        std::string reason;
        writeFileBytes("data/image.jpg", rejected.bytes);
        EXPECT_FALSE(readJpegImage("data/image.jpg", &reason)) << rejected.name;
        EXPECT_EQ(reason, rejected.reason) << rejected.name;
    }
    EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(JpegReader, DirectoryNamedLikeAFileGivesNoImageAndNoBoxOfItsOwn) {
    std::filesystem::create_directory("data/folder.jpg");
    std::string reason;

    EXPECT_FALSE(readJpegImage("data/folder.jpg", &reason));

    EXPECT_EQ(reason, "is a directory");
    EXPECT_TRUE(platform.boxes.empty());
}

// Every cut and every flipped byte of a valid file: an image of the file's size, or none with
// a reason; the process goes on either way.
TEST_F(JpegReader, DamagedFilesGiveAWholeImageOrNoneWithAReason) {
    std::vector<std::uint8_t> valid = encodeJpeg(16, 16, 3, makeImage(16, 16, 0), 80);
    auto check = [&](const std::vector<std::uint8_t>& bytes, const std::string& what) {
        std::string reason;
        std::unique_ptr<TextureImage> image = decodeJpeg(bytes.data(), bytes.size(), &reason);
        if (!image) {
            EXPECT_FALSE(reason.empty()) << what;
            return;
        }
        EXPECT_EQ(image->rowBytes, 3 * image->width) << what;
        EXPECT_EQ(image->pixels.size(), std::size_t(image->rowBytes) * image->height) << what;
    };
    for (std::size_t length = 0; length < valid.size(); ++length)
        check(std::vector<std::uint8_t>(valid.begin(), valid.begin() + length),
              "cut to " + std::to_string(length));
    for (std::size_t at = 0; at < valid.size(); ++at) {
        std::vector<std::uint8_t> bytes = valid;
        bytes[at] ^= 0xFF;
        check(bytes, "byte " + std::to_string(at) + " flipped");
    }
}

}  // namespace
