// Damaged DXF files: every cut-off version of a valid file and files with changed bytes end
// with a message or a model, and the layer table stays sound.
#include <cstring>

#include "tests/models/dxf_fixture.h"

namespace {

// Loads every shortened form of a valid file and many forms with one changed byte, and checks that
// each ends in a usable model or a message. The fixture builds the valid text once per test,
// loadFresh() clears the state left by the load before, and the helpers then check the table and
// count faces and messages. Only the DXF reader's own messages are listed here, because a damaged
// layer name can also bring one about a missing picture.
const char* const readerTexts[] = {"Predcasny koniec suboru.", "Chybny zaciatok suboru",
                                   "Nie je miesto pre dalsie levely"};

int readerBoxes(const TestPlatform& platform) {
    int count = 0;
    for (const char* text : readerTexts) count += platform.boxCount(text);
    return count;
}

void expectSoundTable(const DxfModel& model) {
    for (const DxfLayer& layer : model.layers) {
        EXPECT_EQ(layer.faceCount, layer.faces.size());
        // strnlen returns the full array size when it finds no terminator, so a smaller result
        // proves that the name ends inside its array.
        EXPECT_LT(strnlen(layer.name, sizeof layer.name), sizeof layer.name);
    }
}

int totalFaces(const DxfModel& model) {
    int faces = 0;
    for (const DxfLayer& layer : model.layers) faces += static_cast<int>(layer.faceCount);
    return faces;
}

class DxfRobustnessTest : public DxfTest {
  protected:
    void SetUp() override {
        // Has to come first: it creates the data directory that the pictures are written to.
        DxfTest::SetUp();
        writeBmp("stena.bmp");
        writeJpeg("strop.jpg");
        valid = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n" +
                dxfEntitiesStart() + encodeDxfFace({"stena_bmp", unitSquare(0)}) +
                encodeDxfFace({"", unitSquare(1)}) + encodeDxfFace({"strop_jpg", unitSquare(2)}) +
                dxfEntitiesEnd();
    }

    std::unique_ptr<DxfModel> loadFresh(const std::string& text) {
        loadFailed = 0;
        platform.boxes.clear();
        return load(text);
    }

    std::string valid;
};

}  // namespace

TEST_F(DxfRobustnessTest, EveryCutOffFileEndsWithOneMessage) {
    for (const std::string& whole : {valid, withCrLf(valid)}) {
        // The shortest complete file ends right after the letters "EOF".
        size_t complete = whole.rfind("EOF") + 3;
        // Starts with the empty file. At length 0 the look at the last character further down is
        // not reached, because the length is already below the complete one.
        for (size_t length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            auto model = loadFresh(whole.substr(0, length));

            expectSoundTable(*model);
            // A carriage return cut off from its line feed stays in the line: "EOF\r" is
            // not "EOF".
            if (length < complete || whole[length - 1] == '\r') {
                EXPECT_EQ(loadFailed, 1);
                EXPECT_EQ(platform.boxes.size(), 1u);
                EXPECT_EQ(readerBoxes(platform), 1);
            } else {
                EXPECT_EQ(loadFailed, 0);
                EXPECT_TRUE(platform.boxes.empty());
                EXPECT_EQ(totalFaces(*model), 3);
            }
        }
    }
}

TEST_F(DxfRobustnessTest, ChangedBytesEndWithAMessageOrAModel) {
    // Flipped bits: 0x20 swaps the case of a letter, 0x80 leaves ASCII and 0xff inverts the whole
    // byte.
    const unsigned char changes[] = {0x01, 0x20, 0x80, 0xff};
    const char replacements[] = {'\n', '\r', '\0', ' ', '_'};
    std::vector<std::string> damaged;
    for (size_t at = 0; at < valid.size(); ++at) {
        for (unsigned char change : changes) {
            damaged.push_back(valid);
            damaged.back()[at] = static_cast<char>(valid[at] ^ change);
        }
        for (char replacement : replacements) {
            damaged.push_back(valid);
            damaged.back()[at] = replacement;
        }
    }
    for (const std::string& text : damaged) {
        auto model = loadFresh(text);

        expectSoundTable(*model);
        EXPECT_LE(readerBoxes(platform), 1);
        // One changed byte may lose faces but must not add any to the three in the valid text.
        EXPECT_LE(totalFaces(*model), 3);
        if (loadFailed) {
            EXPECT_FALSE(platform.boxes.empty());
        }
        // Stops at the first damaged text that fails and prints it, since there are nine variants
        // for each byte.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "file:\n" << text;
            break;
        }
    }
}
