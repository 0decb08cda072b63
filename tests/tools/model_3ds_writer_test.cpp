// The 3DS writer: chunk headers, little-endian numbers and the lengths it computes or is told.
#include "tools/writers/model_3ds_writer.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

TEST(Model3dsWriter, ChunkHeaderCountsItselfItsDataAndItsChildren) {
    Chunk3ds chunk(0x4000);
    chunk.text("a").add(Chunk3ds(0x4110).u16(0x0102));
    // The outer length 16 is 6 bytes of header, 2 for "a" with its closing zero and 8 for the
    // child, whose own 8 is a header and two bytes of data.
    EXPECT_EQ(chunk.encode(), (Bytes{0x00, 0x40, 16, 0, 0, 0, 'a', 0,  //
                                     0x10, 0x41, 8, 0, 0, 0, 0x02, 0x01}));
}

TEST(Model3dsWriter, SetLengthIsWrittenInsteadOfTheComputedOne) {
    Chunk3ds chunk(0x0002);
    // Without the override the length would be 10; the four different bytes of the replacement
    // also show their order.
    chunk.u32(3).length = 0xA0B0C0D0;
    EXPECT_EQ(chunk.encode(), (Bytes{0x02, 0x00, 0xD0, 0xC0, 0xB0, 0xA0, 3, 0, 0, 0}));
}

TEST(Model3dsWriter, FloatsAreLittleEndianSinglePrecision) {
    EXPECT_EQ(Chunk3ds(1).f32(1.0f).data, (Bytes{0x00, 0x00, 0x80, 0x3F}));
}

TEST(Model3dsWriter, FileIsOnePrimaryChunkWithVersionThenEditor) {
    Bytes file =
        encodeModel3ds({{"box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, {}, "Red"}},
                       {{"Red", {255, 0, 0}, ""}}, 4);
    ASSERT_GE(file.size(), 22u);
    EXPECT_EQ(file[0] | file[1] << 8, 0x4D4D);
    EXPECT_EQ(static_cast<size_t>(file[2] | file[3] << 8 | file[4] << 16 | file[5] << 24),
              file.size());
    // The version chunk follows the primary header directly: 6 + 4 = 10 bytes, holding the 4
    // passed above.
    EXPECT_EQ(Bytes(file.begin() + 6, file.begin() + 16),
              (Bytes{0x02, 0, 10, 0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(file[16] | file[17] << 8, 0x3D3D);
    EXPECT_EQ(Bytes(file.begin() + 22, file.begin() + 32),
              (Bytes{0x3E, 0x3D, 10, 0, 0, 0, 3, 0, 0, 0}));
    // The editor's header ends at 22 and its 10-byte first child at 32, where the materials start,
    // ahead of the object.
    EXPECT_EQ(file[32] | file[33] << 8, 0xAFFF);
}
