// Reading DXF files into layers and faces: the layer table, the line reading, the messages
// and the layer textures.
#include <GL/gl.h>

#include <cstring>
#include <limits>
#include <sstream>

#include "tests/models/dxf_fixture.h"

namespace {

// Feeds small DXF texts to the reader through the DxfTest fixture and checks what a load leaves
// behind: the global loadFailed, the boxes recorded in platform.boxes, and the layers of the
// returned model. A Box holds the text and caption a test expects, and expectBoxes compares a list
// of them with the recorded ones. loadFailed and the boxes outlive a single load, and a failure
// already set changes how the next load behaves. A test that runs several loads, some of them
// failing, therefore sets both back before each one. The last part turns whole results into text,
// to compare line feeds with Windows line ends.
struct Box {
    std::string text;
    std::string caption;
};

// Checks the boxes shown, in order; every one of them is an OK box with no icon and no owner.
void expectBoxes(const TestPlatform& platform, const std::vector<Box>& expected) {
    // ASSERT leaves only this helper, not the calling test. It has to come before the loop, which
    // indexes platform.boxes by the length of expected.
    ASSERT_EQ(platform.boxes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MessageBoxRecord& box = platform.boxes[i];
        EXPECT_EQ(box.text, expected[i].text);
        EXPECT_EQ(box.caption, expected[i].caption);
        EXPECT_EQ(box.icon, MessageIcon::none);
        EXPECT_EQ(box.buttons, MessageButtons::ok);
        EXPECT_EQ(box.owner, MessageOwner::none);
    }
}

// Slovak for "Premature end of the file", "Bad start of the file" and, below, "No room for further
// levels". Texts and captions are compared exactly, and the captions differ: two say Chyba, the
// third ERROR.
const Box prematureEndBox{"Predcasny koniec suboru.", "Chyba"};
const Box badStartBox{"Chybny zaciatok suboru", "Chyba"};
const Box noRoomBox{"Nie je miesto pre dalsie levely", "ERROR"};

// A slot counts as used once it holds a face; the name plays no part, because a used slot may have
// an empty one. Each comparison adds 0 or 1.
int usedSlots(const DxfModel& model) {
    int used = 0;
    for (const DxfLayer& layer : model.layers) used += layer.faceCount > 0;
    return used;
}

// Compares exactly, with no tolerance, so expected values must be the very floats the reader
// yields. Index n belongs to codes 10+n, 20+n and 30+n: corner 1 is read from 10, 20, 30 and
// corner 4 from 13, 23, 33.
void expectCorners(const DxfFace& face, const std::array<Vector3, 4>& corners) {
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(face.corners[n].x, corners[n].x) << "corner " << n + 1;
        EXPECT_EQ(face.corners[n].y, corners[n].y) << "corner " << n + 1;
        EXPECT_EQ(face.corners[n].z, corners[n].z) << "corner " << n + 1;
    }
}

// Three padded digits keep the names distinct and of equal length, from L000 to L149. They contain
// no underscore, so no texture file is looked for and no box about a missing image disturbs the
// count.
std::string layerName(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "L%03d", n);
    return name;
}

// One face for each distinct name, so every entry needs a slot of its own: facesOnLayers(150)
// yields L000 to L149.
std::vector<DxfFaceSpec> facesOnLayers(int layers) {
    std::vector<DxfFaceSpec> faces;
    for (int n = 0; n < layers; ++n) faces.push_back({layerName(n), unitSquare()});
    return faces;
}

}  // namespace

TEST_F(DxfTest, LayersTakeSlotsInFileOrderAndLoadTheirTextures) {
    writeJpeg("stena.jpg");
    writeBmp("strop.bmp");
    // An underscore in the file's layer name stands for the dot of a file name: stena_jpg is
    // expected back as stena.jpg, the image written above.
    auto model = load(encodeDxf(
        {{"stena_jpg", unitSquare()}, {"stena_jpg", unitSquare(1)}, {"strop_bmp", unitSquare(2)}}));

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    const DxfLayer& walls = model->layers[0];
    const DxfLayer& ceiling = model->layers[1];
    EXPECT_STREQ(walls.name, "stena.jpg");
    EXPECT_STREQ(ceiling.name, "strop.bmp");
    EXPECT_EQ(walls.faceCount, 2u);
    EXPECT_EQ(ceiling.faceCount, 1u);
    // Checked apart from faceCount, since the counter and the vector are separate fields; it also
    // guards the indexing below.
    ASSERT_EQ(walls.faces.size(), 2u);
    ASSERT_EQ(ceiling.faces.size(), 1u);
    // The second face is the telling one: it shows that faces of one layer are appended in file
    // order instead of replacing each other.
    expectCorners(walls.faces[1], unitSquare(1));
    expectCorners(ceiling.faces[0], unitSquare(2));
    EXPECT_EQ(walls.flag, 1);
    EXPECT_EQ(ceiling.flag, 1);
    EXPECT_TRUE(glIsTexture(walls.texture));
    EXPECT_TRUE(glIsTexture(ceiling.texture));
    EXPECT_NE(walls.texture, ceiling.texture);
    EXPECT_EQ(walls.colour, (std::array<float, 4>{}));
    EXPECT_EQ(usedSlots(*model), 2);
}

TEST_F(DxfTest, DestructionDeletesTheLayerTextures) {
    writeBmp("strop.bmp");
    auto model = load(encodeDxf({{"strop_bmp", unitSquare()}}));
    // The texture name is copied out because the model is gone after the reset. The assertion that
    // it is a texture now gives the later negative check its meaning.
    GLuint texture = model->layers[0].texture;
    ASSERT_TRUE(glIsTexture(texture));

    model.reset();

    EXPECT_FALSE(glIsTexture(texture));
}

// Leading spaces go from codes (" 10") and values (" 1.5"), and inner spaces go too: MY LAYER
// becomes MYLAYER.
TEST_F(DxfTest, RightAlignedCodesAndSpacesInValuesAreDropped) {
    auto model = load(
        "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\nMY LAYER\n"
        " 10\n 1.5\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n"
        " 12\n7\n 22\n8\n 32\n9\n 13\n10\n 23\n11\n 33\n12\n  0\nENDSEC\n  0\nEOF\n");

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    EXPECT_STREQ(model->layers[0].name, "MYLAYER");
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    expectCorners(model->layers[0].faces[0],
                  {Vector3{1.5f, 2, 3}, Vector3{4, 5, 6}, Vector3{7, 8, 9}, Vector3{10, 11, 12}});
}

// Without an extension in the name no image is asked for, hence no box. The next test has the
// extension but no file, which does raise one.
TEST_F(DxfTest, LayerWithoutExtensionIsUntexturedWithoutMessage) {
    auto model = load(encodeDxf({{"walls", unitSquare()}}));

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    EXPECT_STREQ(model->layers[0].name, "walls");
    EXPECT_EQ(model->layers[0].faceCount, 1u);
    EXPECT_EQ(model->layers[0].flag, 0);
    EXPECT_EQ(model->layers[0].texture, 0u);
}

TEST_F(DxfTest, LayerWhoseTextureFileIsMissingIsUntexturedAndNotAFailure) {
    auto model = load(encodeDxf({{"gone_bmp", unitSquare()}}));

    EXPECT_EQ(loadFailed, 0);
    // The missing image is announced to the user, yet loadFailed stays 0: the layer keeps its
    // converted name and is left untextured.
    EXPECT_EQ(platform.boxCount("Chyba načítania obrázka."), 1);
    EXPECT_STREQ(model->layers[0].name, "gone.bmp");
    EXPECT_EQ(model->layers[0].flag, 0);
}

TEST_F(DxfTest, FacesWithoutLayerShareTheFirstSlotWithoutName) {
    // The two faces without a layer are separated by one on A, so the third face has to find slot
    // 0 again instead of opening a third slot.
    auto model = load(encodeDxf({{"", unitSquare(0)}, {"A", unitSquare(1)}, {"", unitSquare(2)}}));

    EXPECT_EQ(loadFailed, 0);
    const DxfLayer& unnamed = model->layers[0];
    EXPECT_STREQ(unnamed.name, "");
    EXPECT_EQ(unnamed.flag, 0);
    ASSERT_EQ(unnamed.faceCount, 2u);
    expectCorners(unnamed.faces[1], unitSquare(2));
    EXPECT_STREQ(model->layers[1].name, "A");
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_EQ(usedSlots(*model), 2);
}

TEST_F(DxfTest, FaceOnALayerWithAnEmptyNameIsNotAFaceWithoutLayer) {
    std::string namedEmpty = encodeDxfFace({"X", unitSquare(1)});
    // Swaps the four characters "8", line end, "X", line end for a code 8 followed by an empty
    // line. The layer code is still there, only its value is empty.
    namedEmpty.replace(namedEmpty.find("8\nX\n"), 4, "8\n\n");
    auto model = load(dxfEntitiesStart() + encodeDxfFace({"", unitSquare(0)}) + namedEmpty +
                      dxfEntitiesEnd());

    // Both slots end up with an empty name, so the name alone cannot tell them apart. A reader
    // matching by name only would put two faces in slot 0 and none in slot 1.
    EXPECT_EQ(model->layers[0].faceCount, 1u);
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_STREQ(model->layers[1].name, "");
}

TEST_F(DxfTest, FacesWithoutLayerAfterANamedLayerTakeTheNextSlot) {
    // Slot 0 is not reserved for faces without a layer: they take the next free slot when the
    // first of them arrives, here slot 1 between A and B.
    auto model = load(encodeDxf({{"A", unitSquare(0)}, {"", unitSquare(1)}, {"B", unitSquare(2)}}));

    EXPECT_STREQ(model->layers[0].name, "A");
    EXPECT_STREQ(model->layers[1].name, "");
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_STREQ(model->layers[2].name, "B");
}

TEST_F(DxfTest, LayerNamesAreCaseSensitive) {
    auto model = load(encodeDxf({{"Wall", unitSquare()}, {"wall", unitSquare()}}));

    EXPECT_STREQ(model->layers[0].name, "Wall");
    EXPECT_STREQ(model->layers[1].name, "wall");
    EXPECT_EQ(usedSlots(*model), 2);
}

TEST_F(DxfTest, NormalComesFromTheFirstThreeCorners) {
    struct Case {
        const char* what;
        std::array<Vector3, 4> corners;
        Vector3 normal;
    };
    // Worked for the third case: the edges from corner 1 are (2,0,0) and (2,0,2), their cross
    // product is (0,-4,0), and scaling to length 1 gives (0,-1,0). In the second case the product
    // is zero, and the normal must stay zero instead of becoming a division by zero. The last case
    // repeats corner 3 as corner 4, which is how a triangle is written.
    const Case cases[] = {
        {"unit square", unitSquare(), {0, 0, 1}},
        {"first three corners on a line",
         {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{2, 0, 0}, Vector3{0, 1, 0}},
         {0, 0, 0}},
        {"fourth corner ignored, length made 1",
         {Vector3{0, 0, 0}, Vector3{2, 0, 0}, Vector3{2, 0, 2}, Vector3{5, 7, 9}},
         {0, -1, 0}},
        {"triangle, clockwise from +z",
         {Vector3{0, 0, 0}, Vector3{0, 3, 0}, Vector3{4, 3, 0}, Vector3{4, 3, 0}},
         {0, 0, -1}},
    };
    std::vector<DxfFaceSpec> faces;
    // All cases share one layer, so a face's index in slot 0 is also its index in cases.
    for (const Case& c : cases) faces.push_back({"faces", c.corners});
    auto model = load(encodeDxf(faces));

    ASSERT_EQ(model->layers[0].faceCount, std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Vector3& n = model->layers[0].faces[i].normal;
        EXPECT_FLOAT_EQ(n.x, cases[i].normal.x);
        EXPECT_FLOAT_EQ(n.y, cases[i].normal.y);
        EXPECT_FLOAT_EQ(n.z, cases[i].normal.z);
    }
}

TEST_F(DxfTest, ValueLinesReadAsDecimalNumbers) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // The longest leading part that forms a number counts, and the rest is dropped: "1e+" gives 1,
    // "+-1" gives 0. Hexadecimal works as well, 0x1p3 being 1 times 2 to the 3rd, or 8. 1e39 is
    // too large for a float but not for a double, 1e400 is too large for both, and each must give
    // infinity. For "-1e-400" a negative zero also passes, as it compares equal to 0.
    const std::pair<const char*, float> cases[] = {
        {"abc", 0},
        {"", 0},
        {"  -2.5e1xyz", -25},
        {"1e39", infinity},
        {"-1e39", -infinity},
        {"3.4028235e38", 3.4028235e38f},
        {"1e-50", 0},
        {"+7", 7},
        {"0x1p3", 8},
        {"-0X.8", -0.5f},
        {" \t+.25", 0.25f},
        {"5.e1", 50},
        {"1e400", infinity},
        {"-1e-400", 0},
        {"inf", infinity},
        {"-Infinity", -infinity},
        {".", 0},
        {"+-1", 0},
        {"1e+", 1},
        {"0.1", 0.1f},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        std::string face = encodeDxfFace({"A", unitSquare()});
        // Finds the x code of the first corner together with its value 0, skips the three
        // characters of the code line and replaces the single digit. This relies on unitSquare
        // starting at x = 0.
        face.replace(face.find("10\n0\n") + 3, 1, text);
        auto model = load(dxfEntitiesStart() + face + dxfEntitiesEnd());

        ASSERT_EQ(model->layers[0].faceCount, 1u);
        EXPECT_EQ(model->layers[0].faces[0].corners[0].x, expected);
    }
}

TEST_F(DxfTest, OtherSectionsEntitiesAndCodesArePassedOver) {
    // Two traps lie ahead of the face: a layer named in the TABLES section, and a LINE with its
    // own layer and point codes. Neither may open a slot or leave values behind for the face.
    std::string header =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nstena_jpg\n70\n0\n0\nENDTAB\n"
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nother\n10\n0\n20\n0\n30\n0\n";
    // Codes 5, 6 and 62 stand between the codes the face needs, and their values must be skipped
    // with them.
    std::string face =
        "0\n3DFACE\n5\n2F\n8\nroom\n6\nCONTINUOUS\n62\n7\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n"
        "31\n6\n12\n7\n22\n8\n32\n9\n13\n10\n23\n11\n33\n12\n";
    auto model = load(header + face + "0\nENDSEC\n0\nEOF\n");

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    EXPECT_STREQ(model->layers[0].name, "room");
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    expectCorners(model->layers[0].faces[0],
                  {Vector3{1, 2, 3}, Vector3{4, 5, 6}, Vector3{7, 8, 9}, Vector3{10, 11, 12}});
    EXPECT_EQ(usedSlots(*model), 1);
}

TEST_F(DxfTest, MissingEofAfterAFaceIsReportedOnceAndTexturesStillLoad) {
    writeBmp("stena.bmp");
    std::string text = encodeDxf({{"stena_bmp", unitSquare()}});
    // Cuts directly after the last value of the face, so the face is complete and only the closing
    // lines are absent. It is kept and its texture loads, although the load counts as failed.
    auto model = load(text.substr(0, text.find("0\nENDSEC")));

    EXPECT_EQ(loadFailed, 1);
    expectBoxes(platform, {prematureEndBox});
    EXPECT_EQ(model->layers[0].faceCount, 1u);
    EXPECT_STREQ(model->layers[0].name, "stena.bmp");
    EXPECT_EQ(model->layers[0].flag, 1);
    EXPECT_TRUE(glIsTexture(model->layers[0].texture));
}

TEST_F(DxfTest, FaceCutShortIsNotStoredAndNoTextureLoads) {
    writeBmp("stena.bmp");
    std::string text = encodeDxf({{"stena_bmp", unitSquare()}});
    // Cuts before the x code of the fourth corner. Unlike in the test above the face is
    // incomplete, so it is dropped whole and its layer gets no texture.
    auto model = load(text.substr(0, text.find("13\n")));

    EXPECT_EQ(loadFailed, 1);
    expectBoxes(platform, {prematureEndBox});
    EXPECT_EQ(model->layers[0].faceCount, 0u);
    EXPECT_TRUE(model->layers[0].faces.empty());
    EXPECT_EQ(model->layers[0].texture, 0u);
}

TEST_F(DxfTest, FirstTwoLinesMustBeZeroAndSection) {
    struct Case {
        const char* what;
        const char* text;
        int failed;
        std::vector<Box> boxes;
    };
    // The first line is read as a number, so an empty line or plain letters pass as 0, while the
    // second must equal SECTION exactly. A file that ends within these two lines gets the
    // premature end box, not the bad start one.
    const Case cases[] = {
        {"other group code", "999\nSECTION\n0\nEOF\n", 1, {badStartBox}},
        {"other word", "0\nHEADER\n0\nEOF\n", 1, {badStartBox}},
        {"word in lower case", "0\nsection\n0\nEOF\n", 1, {badStartBox}},
        {"longer word", "0\nSECTIONS\n0\nEOF\n", 1, {badStartBox}},
        {"empty first line counts as 0", "\nSECTION\n0\nEOF\n", 0, {}},
        {"letters count as 0", "x\nSECTION\n0\nEOF\n", 0, {}},
        {"letters after the number are dropped", "0abc\nSECTION\nEOF\n", 0, {}},
        {"empty file", "", 1, {prematureEndBox}},
        {"end after the first line", "0\n", 1, {prematureEndBox}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failure left over from the previous case would silence this load, as the next test
        // shows, and its box would be counted again.
        loadFailed = 0;
        platform.boxes.clear();
        auto model = load(c.text);

        EXPECT_EQ(loadFailed, c.failed);
        expectBoxes(platform, c.boxes);
    }
}

TEST_F(DxfTest, EarlierLoadFailureStopsAfterTheFirstTwoLines) {
    std::string truncated = encodeDxf({{"A", unitSquare()}});
    truncated.resize(truncated.size() / 2);
    // The first text has a bad start, the second starts properly but is cut in half. With
    // loadFailed already set, neither adds a box or a face.
    for (const std::string& text : {std::string("999\nSECTION\n"), truncated}) {
        loadFailed = 1;
        auto model = load(text);

        EXPECT_EQ(loadFailed, 1);
        expectBoxes(platform, {});
        EXPECT_EQ(usedSlots(*model), 0);
    }
}

TEST_F(DxfTest, OneHundredFiftyLayersFit) {
    auto model = load(encodeDxf(facesOnLayers(150)));

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    EXPECT_EQ(usedSlots(*model), 150);
    EXPECT_STREQ(model->layers[149].name, "L149");
}

TEST_F(DxfTest, LayerBeyondOneHundredFiftyIsRefused) {
    std::vector<DxfFaceSpec> faces = facesOnLayers(150);
    // With all slots taken, a face on a known layer must still be accepted: L000 goes to two
    // faces, and only the new name after it raises the box.
    faces.push_back({"L000", unitSquare(1)});
    faces.push_back({"one too many", unitSquare(2)});
    auto model = load(encodeDxf(faces));

    EXPECT_EQ(loadFailed, 1);
    expectBoxes(platform, {noRoomBox});
    EXPECT_EQ(usedSlots(*model), 150);
    EXPECT_EQ(model->layers[0].faceCount, 2u);
    // Spaces are dropped from layer names, so the refused one would have been stored in this form.
    for (const DxfLayer& layer : model->layers) EXPECT_STRNE(layer.name, "onetoomany");
}

TEST_F(DxfTest, FaceWithoutLayerFindsNoRoomWhenEverySlotIsNamed) {
    std::vector<DxfFaceSpec> faces = facesOnLayers(150);
    faces.push_back({"", unitSquare(1)});
    auto model = load(encodeDxf(faces));

    EXPECT_EQ(loadFailed, 1);
    expectBoxes(platform, {noRoomBox});
    // The face without a layer may not be slipped into a named slot, so each count stays at 1. The
    // loop runs over the whole array, so it also fixes its size at 150 slots, as an unused one
    // would show 0.
    for (const DxfLayer& layer : model->layers) EXPECT_EQ(layer.faceCount, 1u);
}

TEST_F(DxfTest, LongLayerNamesAreCutToThirtyOneCharacters) {
    std::string common(31, 'n');
    // The names are cut before they are matched, so three faces under two different names meet in
    // slot 0. The cut also removes the ending, which leaves no image to look for.
    auto model = load(encodeDxf({{common + "_first_of_two_bmp", unitSquare(0)},
                                 {common + "_first_of_two_bmp", unitSquare(1)},
                                 {common + "_second_bmp", unitSquare(2)},
                                 {std::string(98, 'm'), unitSquare(3)}}));

    EXPECT_EQ(loadFailed, 0);
    EXPECT_EQ(model->layers[0].name, common);
    EXPECT_EQ(model->layers[0].faceCount, 3u);
    EXPECT_EQ(model->layers[1].name, std::string(31, 'm'));
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_EQ(model->layers[2].faceCount, 0u);
}

TEST_F(DxfTest, OverlongLinesAreSplitAndTheRestIsTheNextLine) {
    // A layer line of 101 characters: its last two, "10", are read as the corner code. The
    // x value, 29 digits, is glued to the code line of y, which the next read takes.
    std::string text = dxfEntitiesStart() + "0\n3DFACE\n8\n" + std::string(99, 'w') + "10\n" + "1" +
                       std::string(28, '0') + "20\n3\n30\n4\n" +
                       "11\n5\n21\n6\n31\n7\n12\n8\n22\n9\n32\n10\n13\n11\n23\n12\n33\n13\n" +
                       dxfEntitiesEnd();
    auto model = load(text);

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    EXPECT_EQ(model->layers[0].name, std::string(31, 'w'));
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    // A 1 and 28 zeros make 1e28; converting the same number to float here gives the value to
    // compare exactly. The y of 3 shows that the glued code 20 was recognised.
    expectCorners(model->layers[0].faces[0],
                  {Vector3{static_cast<float>(1e28), 3, 4}, Vector3{5, 6, 7}, Vector3{8, 9, 10},
                   Vector3{11, 12, 13}});
}

TEST_F(DxfTest, OverlongFirstLineIsSplitAfterNineCharacters) {
    // The 0 and eight spaces fill the nine characters of the first read, which leaves SECTION for
    // the second. substr(10) removes the regular opening, two characters for the 0 line and eight
    // for the SECTION line.
    auto model = load("0        SECTION\n" + encodeDxf({{"A", unitSquare()}}).substr(10));

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    EXPECT_EQ(model->layers[0].faceCount, 1u);
}

TEST_F(DxfTest, LineEndSplitAcrossTheFilesBlocksIsStillOneLineEnd) {
    // The reader takes the file in blocks of 65,536 bytes; the carriage return of the layer
    // line is the last byte of the first block and its line feed the first of the second.
    const std::string faceHead = "0\r\n3DFACE\r\n8\r\n";
    std::string text = "0\r\nSECTION\r\n";
    while (text.size() < 65000) text += "5\r\n" + std::string(80, 'h') + "\r\n";
    // The 5 covers the filler's own code line (3 bytes) and its line end (2). The loop stops at 12
    // + 765 * 85 = 65,037 bytes, so the filler is 65,534 - 65,037 - 14 - 5 = 478 characters. The L
    // is then byte 65,535 and its carriage return byte 65,536.
    size_t filler = 65534 - text.size() - faceHead.size() - 5;
    text += "5\r\n" + std::string(filler, 'h') + "\r\n" + faceHead + "L\r\n";
    ASSERT_EQ(text.size(), 65537u);
    std::string face = withCrLf(encodeDxfFace({"L", unitSquare()}));
    // The head of the face, up to its layer line, is already in the text, so only the part from
    // the first corner code on is taken over.
    text += face.substr(face.find("10\r\n")) + withCrLf(dxfEntitiesEnd());
    auto model = load(text);

    EXPECT_EQ(loadFailed, 0);
    expectBoxes(platform, {});
    EXPECT_STREQ(model->layers[0].name, "L");
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    expectCorners(model->layers[0].faces[0], unitSquare());
}

// Only a line feed ends a line: a carriage return without one, or a tab, is part of it.
TEST_F(DxfTest, LoneCarriageReturnsAndTabsStayInTheLine) {
    // Unlike spaces, these characters survive inside a name, so it must come back unchanged.
    for (const char* name : {"A\rB", "A\tB"}) {
        auto model = load(encodeDxf({{name, unitSquare()}}));

        EXPECT_STREQ(model->layers[0].name, name);
    }
}

// ---- Windows line ends ----

namespace {

// Everything a load leaves behind, as text, for comparing two loads.
std::string describe(const DxfModel& model, const TestPlatform& platform) {
    std::ostringstream out;
    out << "loadFailed " << loadFailed << "\n";
    for (const MessageBoxRecord& box : platform.boxes)
        out << "box " << box.text << " / " << box.caption << "\n";
    for (size_t slot = 0; slot < model.layers.size(); ++slot) {
        const DxfLayer& layer = model.layers[slot];
        // Skips slots with neither a face nor a name. One that was named but got no face is still
        // listed, so such a leftover would show up as a difference.
        if (layer.faceCount == 0 && layer.name[0] == '\0') continue;
        // Only whether there is a texture is printed, not its number, because OpenGL may hand out
        // different numbers to two loads.
        out << "slot " << slot << " '" << layer.name << "' flag " << int(layer.flag) << " faces "
            << layer.faceCount << " textured " << (layer.texture != 0) << "\n";
        for (const DxfFace& face : layer.faces) {
            for (const Vector3& c : face.corners) out << c.x << "," << c.y << "," << c.z << " ";
            out << "n " << face.normal.x << "," << face.normal.y << "," << face.normal.z << "\n";
        }
    }
    return out.str();
}

}  // namespace

TEST_F(DxfTest, WindowsLineEndsReadLikeLineFeeds) {
    writeJpeg("stena.jpg");
    writeBmp("strop.bmp");
    std::string room = encodeDxf({{"stena_jpg", unitSquare()}, {"strop_bmp", unitSquare(1)}});
    // Lines exactly at each read's limit once the line end is counted as one character: a
    // first line of 8 characters, a layer line of 98 and values of 28.
    std::string atLimits = "00000000\nSECTION\n0\n3DFACE\n8\n" + std::string(98, 'q') +
                           "\n10\n1.25" + std::string(24, '0') + "\n20\n" + std::string(26, ' ') +
                           "-2\n30\n3\n11\n4\n21\n5\n31\n6\n12\n7\n22\n8\n32\n9\n13\n10\n23\n"
                           "11\n33\n" +
                           std::string(27, ' ') + "1\n0\nEOF\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"room with textures", room},
        {"lines at the read limits", atLimits},
        {"right-aligned codes",
         "  0\nSECTION\n  0\n3DFACE\n  8\nMY LAYER\n 10\n1\n 20\n2\n 30\n3\n"
         " 11\n4\n 21\n5\n 31\n6\n 12\n7\n 22\n8\n 32\n9\n 13\n1\n 23\n2\n"
         " 33\n3\n  0\nEOF\n"},
        {"missing EOF", room.substr(0, room.find("0\nENDSEC"))},
        {"bad start", "0\nHEADER\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadFailed = 0;
        platform.boxes.clear();
        // The temporary model lives until the end of this statement, so describe can still read
        // it. The text has to be taken before the resets below, because it includes loadFailed and
        // the boxes.
        std::string withLineFeeds = describe(*load(c.text), platform);
        loadFailed = 0;
        platform.boxes.clear();
        std::string withWindowsEnds = describe(*load(withCrLf(c.text)), platform);

        EXPECT_EQ(withWindowsEnds, withLineFeeds);
    }
    // The last case leaves loadFailed set, which would stop this load early. Equal descriptions
    // show only that both forms agree, so the values at the limits are checked here against known
    // numbers.
    loadFailed = 0;
    platform.boxes.clear();
    auto model = load(withCrLf(atLimits));
    EXPECT_EQ(loadFailed, 0);
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    expectCorners(model->layers[0].faces[0],
                  {Vector3{1.25f, -2, 3}, Vector3{4, 5, 6}, Vector3{7, 8, 9}, Vector3{10, 11, 1}});
}
