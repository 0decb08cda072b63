// The BMP writer behind the image fixtures: requests it cannot honour give an empty vector
// instead of reading past the pixels it was given or writing past a row.
#include "tools/writers/bmp_writer.h"

#include <gtest/gtest.h>

#include "tests/gfx/image_fixtures.h"

namespace {

// Each case goes through both encoders, with buffers sized from the case's own pixel count instead
// of from width times height, so a case can promise more pixels than it hands over. The closing
// test takes the other side of that limit, where the count just suffices and both kinds of encoder
// must produce bytes.
struct UnwritableCase {
    const char* name;
    int width;
    int height;
    int bits;
    std::size_t pixelsGiven;
};

class UnwritableBmp : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableBmp, GivesAnEmptyVector) {
    const UnwritableCase& c = GetParam();
    std::vector<std::uint8_t> rgb(c.pixelsGiven * 3, 7);
    // Index 0 fits the one-entry palette, so a bad index cannot be what causes the refusal.
    std::vector<std::uint8_t> indices(c.pixelsGiven, 0);
    std::vector<std::array<std::uint8_t, 3>> palette{{7, 7, 7}};
    BmpLayout layout{c.bits};

    EXPECT_TRUE(encodeBmp(c.width, c.height, rgb, layout).empty());
    EXPECT_TRUE(encodeBmpIndexed(c.width, c.height, indices, palette, layout).empty());
}

// The last five cases hand over the 8 pixels that 4 x 2 needs, so the depth or a dimension must
// cause the refusal; a width of 0 needs 0 pixels and would pass a count check alone.
INSTANTIATE_TEST_SUITE_P(Cases, UnwritableBmp,
                         testing::Values(UnwritableCase{"FewerPixels24", 4, 2, 24, 1},
                                         UnwritableCase{"FewerPixels8", 4, 2, 8, 7},
                                         UnwritableCase{"NoPixelsAtAll", 4, 2, 1, 0},
                                         UnwritableCase{"DepthZero", 4, 2, 0, 8},
                                         UnwritableCase{"SixteenBits", 4, 2, 16, 8},
                                         UnwritableCase{"WidthZero", 0, 2, 24, 8},
                                         UnwritableCase{"WidthNegative", -4, 2, 4, 8},
                                         UnwritableCase{"HeightNegative", 4, -2, 24, 8}),
                         [](const testing::TestParamInfo<UnwritableCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BmpWriter, ExactlyEnoughPixelsAreWritten) {
    EXPECT_FALSE(encodeBmp24(4, 2, makeImage(4, 2, 0)).empty());
    EXPECT_FALSE(
        encodeBmpIndexed(4, 2, std::vector<std::uint8_t>(8, 0), {{1, 2, 3}}, BmpLayout{4}).empty());
}

}  // namespace
