// Telling a file's kind from its first bytes and then its name.
#include "core/file_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes the length along with the bytes, so zero bytes inside a signature do not end the start
// early.
FileKind kindOf(const std::string& start, const std::string& name) {
    return fileKindOf(reinterpret_cast<const std::uint8_t*>(start.data()), start.size(), name);
}

// `start` is a std::string because it can hold zero bytes. A plain literal converted to one ends
// at its first zero, so entries that need theirs give a length, such as 6 for the 3DS starts.
struct Case {
    std::string start;
    const char* name;
    FileKind kind;
};

TEST(FileKindTest, TheFirstBytesDecideBeforeTheName) {
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string jpeg("\xff\xd8\xff\xe0\0\x10JFIF", 10);
    // Where a name has a known extension, it points to another kind than the bytes do, so a row
    // passes only if the bytes win.
    const Case cases[] = {
        {png, "photo.dxf", FileKind::png},
        {jpeg, "photo.png", FileKind::jpeg},
        {"BM\x46\0\0\0", "picture.3ds", FileKind::bmp},
        {std::string("MM\x06\0\0\0", 6), "teapot.bin", FileKind::model3ds},
        {std::string("MM\x06\0\0\0", 6), "teapot.jpg", FileKind::model3ds},
        {"  0\nSECTION\n", "drawing.obj", FileKind::dxf},
        {"999\nmade by hand\n  0\nSECTION\n", "model.txt", FileKind::dxf},
        {"-1\n", "model", FileKind::dxf},
        {"\n\n# exported\nv 0 0 0\n", "model.3ds", FileKind::obj},
        {"\r\n\tmtllib a.mtl\r\n", "model.png", FileKind::obj},
        {"v 0 0 0\n", "model.bin", FileKind::obj},
        {"usemtl red\n", "model", FileKind::obj},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindOf(c.start, c.name), c.kind) << c.name << ": " << c.start.substr(0, 12);
}

TEST(FileKindTest, StartsThatSayNothingLeaveItToTheNamesLastExtensionInAnyCase) {
    const Case cases[] = {
        {"", "gone.JPEG", FileKind::jpeg},
        {"", "gone.jpg", FileKind::jpeg},
        {"garbage", "gone.Bmp", FileKind::bmp},
        {"hello\n", "shot.png", FileKind::png},
        {"", "gone.3DS", FileKind::model3ds},
        {"garbage", "MODEL.OBJ", FileKind::obj},
        {"", "model.Dxf", FileKind::dxf},
        // TGA has no signature: its name alone tells it.
        {std::string("\0\0\x02\0\0\0", 6), "Logo.TGA", FileKind::tga},
        // Only the last component's last extension counts.
        {"", "my.models/gone", FileKind::none},
        {"", "archive.obj.gz", FileKind::none},
        {"", "pictures.png/model.dxf", FileKind::dxf},
        {"hello\n", "notes.txt", FileKind::none},
        {"", "", FileKind::none},
        // Cut-off signatures are no signatures.
        {"\x89PNG\r\n", "cut", FileKind::none},
        {"\xff\xd8", "cut", FileKind::none},
        {"M", "cut.png", FileKind::png},
        // A bare word or a line that starts with a number is neither DXF nor OBJ.
        {"vertex 1 2 3\n", "model", FileKind::none},
        {"12 apples\n", "model", FileKind::none},
        {"-\n", "model", FileKind::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindOf(c.start, c.name), c.kind) << c.name << ": " << c.start.substr(0, 12);
}

TEST(FileKindTest, OnlyTheFirstBytesAreLookedAt) {
    // A statement past the bytes the kind is told from is not seen; the name decides.
    std::string late = std::string(fileKindStartBytes, ' ') + "\nv 0 0 0\n";
    // The line break is the first byte past the limit, so only spaces are seen: the same bytes
    // give dxf or none as the name changes.
    EXPECT_EQ(kindOf(late, "model.dxf"), FileKind::dxf);
    EXPECT_EQ(kindOf(late, "model"), FileKind::none);
    // Two spaces fewer make `v` the last byte within the limit. The keyword must count even though
    // the blank after it is cut off, and it then beats the .dxf name.
    std::string early = std::string(fileKindStartBytes - 2, ' ') + "\nv 0 0 0\n";
    EXPECT_EQ(kindOf(early, "model.dxf"), FileKind::obj);
}

TEST(FileKindTest, TheKindsAreModelsOrImages) {
    for (FileKind kind : {FileKind::model3ds, FileKind::dxf, FileKind::obj}) {
        EXPECT_TRUE(isModelKind(kind));
        EXPECT_FALSE(isImageKind(kind));
    }
    for (FileKind kind : {FileKind::bmp, FileKind::jpeg, FileKind::png}) {
        EXPECT_TRUE(isImageKind(kind));
        EXPECT_FALSE(isModelKind(kind));
    }
    // A TGA is read only as a model's texture, never as the slide.
    EXPECT_FALSE(isImageKind(FileKind::tga));
    EXPECT_FALSE(isModelKind(FileKind::tga));
    EXPECT_FALSE(isModelKind(FileKind::none));
    EXPECT_FALSE(isImageKind(FileKind::none));
}

}  // namespace
