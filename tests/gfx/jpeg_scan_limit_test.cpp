// A progressive JPEG of a few hundred kilobytes can hold tens of thousands of scans, each a pass
// over the whole image: the decoder refuses a file past 500 scans, with the cause in the image's
// failure box, and reports load progress all the while, so that a close request is answered.
#include <gtest/gtest.h>

#include <string>

#include "core/load_progress.h"
#include "gfx/jpeg_reader.h"
#include "tests/gfx/image_fixtures.h"
#include "tests/gfx/progressive_jpeg.h"
#include "tests/support/test_platform.h"
#include "tools/writers/file_bytes.h"
#include "tools/writers/jpeg_writer.h"

namespace {

int progressReports = 0;

class JpegScanLimit : public testing::Test {
  protected:
    void SetUp() override {
        progressReports = 0;
        setLoadProgressHandler([] { ++progressReports; });
    }
    void TearDown() override { setLoadProgressHandler(nullptr); }

    std::vector<std::uint8_t> base =
        encodeJpeg(16, 16, 3, flipRows(makeImage(16, 16, 0), 16, 16, 3), 75, true);
};

TEST_F(JpegScanLimit, FilesUpToTheLimitDecodeAndOnePastItIsRefusedWithTheCause) {
    int ownScans = static_cast<int>(scanStarts(base).size());
    ASSERT_EQ(ownScans, 10);
    const struct {
        int scans;
        bool decoded;
    } cases[] = {{ownScans, true}, {500, true}, {501, false}, {20000, false}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = withLastScanRepeated(base, c.scans - ownScans);
        ASSERT_EQ(scanStarts(bytes).size(), static_cast<std::size_t>(c.scans));
        std::string reason;
        std::unique_ptr<TextureImage> image = decodeJpeg(bytes.data(), bytes.size(), &reason);
        EXPECT_EQ(image != nullptr, c.decoded) << c.scans << " scans";
        if (!c.decoded) {
            EXPECT_EQ(reason, "more than 500 progressive JPEG scans") << c.scans;
        }
    }
}

TEST_F(JpegScanLimit, ProgressIsReportedWhileTheScansAreRead) {
    std::vector<std::uint8_t> bytes = withLastScanRepeated(base, 20000);
    EXPECT_FALSE(decodeJpeg(bytes.data(), bytes.size()));
    // At least once a scan read, so the reports go on however long the scans take.
    EXPECT_GE(progressReports, 500);
}

TEST_F(JpegScanLimit, AManyScanSlideShowsTheImageFailureBoxWithItsCause) {
    TestPlatform platform;
    platform.makeOffscreenContext(8, 8);
    TemporaryWorkingDirectory directory;
    writeFileBytes("scans.jpg", withLastScanRepeated(base, 20000));
    FileBytes file = readBoundedFile("scans.jpg", maxImageFileBytes);
    GLuint texture = 0;
    testing::internal::CaptureStderr();

    EXPECT_EQ(loadUserSlideTexture("scans.jpg", FileKind::jpeg, file, &texture), 0);

    std::string told = testing::internal::GetCapturedStderr();
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Chyba načítania obrázka.");
    EXPECT_EQ(platform.boxes[0].caption, "scans.jpg");
    EXPECT_NE(told.find("scans.jpg: more than 500 progressive JPEG scans"), std::string::npos)
        << told;
    glFinish();
}

}  // namespace
