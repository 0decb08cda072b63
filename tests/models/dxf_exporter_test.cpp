// DXF files as modelling tools write them: corners in any order of their codes, three-corner
// faces, comment pairs, polyface meshes, and what the reader says on standard error.
#include <filesystem>
#include <utility>

#include "core/load_progress.h"
#include "tests/models/dxf_fixture.h"

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

// Each pair becomes two lines, the code and then its value, so {8, "A"} gives "8\nA\n". Values go
// in unescaped: one holding a line break would shift the code and value lines after it. An empty
// list gives an empty string.
std::string pairs(const Pairs& list) {
    std::string text;
    for (const auto& [code, value] : list) text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// One 3DFACE on `layer` whose corner values come in the order of `codes`, each from `corners`.
std::string faceInCodeOrder(const std::string& layer, const std::array<Vector3, 4>& corners,
                            const std::vector<int>& codes) {
    // The text has no closing pair of its own; the face ends where the next pair with code 0
    // begins, so callers must append another entity or the section's end.
    std::string text = pairs({{0, "3DFACE"}, {8, layer}});
    for (int code : codes) {
        // The last digit of a code picks the corner and the tens digit the axis: 12 is x of
        // corners[2], 23 is y of corners[3], 31 is z of corners[1]. The last digit must be 0 to 3,
        // or the index leaves the array.
        const Vector3& corner = corners[code % 10];
        float value = code < 20 ? corner.x : code < 30 ? corner.y : corner.z;
        text += pairs({{code, dxfNumber(value)}});
    }
    return text;
}

// The four heights 0, 0.5, 1 and 0.25 all differ, so two corners that change places show up in z
// even where they share an x or y. They are also exact in binary, which suits the exact comparison
// in expectCorners.
const std::array<Vector3, 4> skewQuad = {Vector3{0, 0, 0}, Vector3{2, 0, 0.5f}, Vector3{2, 3, 1},
                                         Vector3{0, 3, 0.25f}};

// Compares in order and exactly: a face with the right corners that starts at another one, or runs
// the other way, fails here. The message counts corners from 1.
void expectCorners(const DxfFace& face, const std::array<Vector3, 4>& corners) {
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(face.corners[n].x, corners[n].x) << "corner " << n + 1;
        EXPECT_EQ(face.corners[n].y, corners[n].y) << "corner " << n + 1;
        EXPECT_EQ(face.corners[n].z, corners[n].z) << "corner " << n + 1;
    }
}

// The normal is a computed value, so it is compared within a few units in the last place instead
// of exactly.
void expectNormal(const DxfFace& face, Vector3 expected) {
    EXPECT_FLOAT_EQ(face.normal.x, expected.x);
    EXPECT_FLOAT_EQ(face.normal.y, expected.y);
    EXPECT_FLOAT_EQ(face.normal.z, expected.z);
}

// A polyface mesh on `layer`: the unit square's four corners at z = 1, a quad over all four
// whose second edge is hidden (a negative number), and a triangle over the first three; every
// VERTEX sits on layer 0, which does not count.
std::string polyfaceMesh(const std::string& layer, const Pairs& extraRecord = {}) {
    // Flag 64 in code 70 is what makes this POLYLINE a polyface mesh. Codes 71 and 72 announce
    // four vertices and two faces; the 72 stays at 2 even when extraRecord adds a third face
    // record.
    std::string text = pairs({{0, "POLYLINE"},
                              {8, layer},
                              {66, "1"},
                              {10, "0"},
                              {20, "0"},
                              {30, "0"},
                              {70, "64"},
                              {71, "4"},
                              {72, "2"}});
    // Face records name these vertices by position, counted from 1: 1 is (0,0), 2 is (1,0), 3 is
    // (1,1) and 4 is (0,1). The height is written as 1 here, not taken from the corner, whose z is
    // 0.
    for (const Vector3& corner : unitSquare())
        text += pairs({{0, "VERTEX"},
                       {8, "0"},
                       {10, dxfNumber(corner.x)},
                       {20, dxfNumber(corner.y)},
                       {30, "1"},
                       {70, "192"}});
    // Flag 128 without 64 marks a face record, whereas the positions above carry both (192). Codes
    // 71 to 74 hold vertex numbers; the sign of -2 concerns the edge from vertex 2 to vertex 3,
    // and the corner itself is still vertex 2. The zeros in 10, 20 and 30 are no corner.
    text += pairs({{0, "VERTEX"},
                   {8, "0"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {70, "128"},
                   {71, "1"},
                   {72, "-2"},
                   {73, "3"},
                   {74, "4"}});
    // With no code 74 this record has three corners; the tests expect the third to be repeated as
    // the fourth. The sign of -3 hides the edge from vertex 3 back to vertex 1.
    text += pairs({{0, "VERTEX"},
                   {8, "0"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {70, "128"},
                   {71, "1"},
                   {72, "2"},
                   {73, "-3"}});
    // The caller gives just the flag and corner numbers, since the opening VERTEX pair is added
    // here. The record comes after the two good ones and before SEQEND, so it belongs to the same
    // mesh.
    if (extraRecord.size() > 0) text += pairs({{0, "VERTEX"}}) + pairs(extraRecord);
    return text + pairs({{0, "SEQEND"}, {8, layer}});
}

// Summing over all layers catches a face that landed in a layer the test does not look at by
// index.
int totalFaces(const DxfModel& model) {
    int faces = 0;
    for (const DxfLayer& layer : model.layers) faces += static_cast<int>(layer.faceCount);
    return faces;
}

// These are the corners polyfaceMesh writes; the 1 here must match the "1" it gives for code 30.
std::array<Vector3, 4> liftedSquare() {
    std::array<Vector3, 4> corners = unitSquare();
    for (Vector3& corner : corners) corner.z = 1;
    return corners;
}

}  // namespace

TEST_F(DxfTest, CornersAreTakenByTheirCodesInAnyOrder) {
    // Each order holds all twelve codes once: corner by corner from the last to the first, axis by
    // axis, and mixed. In the first, code 13 arrives before 10, so a reader that took 10 as the
    // start of the corners would lose three of them.
    const std::vector<int> orders[] = {
        {13, 23, 33, 12, 22, 32, 11, 21, 31, 10, 20, 30},
        {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33},
        {33, 10, 22, 11, 30, 23, 12, 31, 20, 13, 32, 21},
    };
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        // The ordinary face behind the shuffled one shows that reading stops at the right pair:
        // whatever code came last, the next 0 must still open a second face.
        auto model = load(dxfEntitiesStart() + faceInCodeOrder("A", skewQuad, order) +
                          encodeDxfFace({"A", unitSquare(5)}) + dxfEntitiesEnd());

        EXPECT_EQ(loadFailed, 0);
        EXPECT_TRUE(platform.boxes.empty());
        // Fatal, because the lines below index both faces.
        ASSERT_EQ(model->layers[0].faceCount, 2u);
        expectCorners(model->layers[0].faces[0], skewQuad);
        expectCorners(model->layers[0].faces[1], unitSquare(5));
    }
}

TEST_F(DxfTest, FaceWithoutAFourthCornerRepeatsItsThird) {
    // The corners run clockwise seen from +z, so the normal points down: the edges (0,3) and (4,3)
    // from the first corner have the cross product 0*3 - 3*4 = -12 in z, which has unit length as
    // (0,0,-1).
    const std::array<Vector3, 4> triangle = {Vector3{0, 0, 0}, Vector3{0, 3, 0}, Vector3{4, 3, 0},
                                             Vector3{4, 3, 0}};
    // Codes 13, 23 and 33 are left out, and a 70 pair follows the last corner, so the face closes
    // on a pair that is no coordinate.
    std::string threeCorners =
        faceInCodeOrder("T", triangle, {10, 20, 30, 11, 21, 31, 12, 22, 32}) + pairs({{70, "0"}});
    // The missing corner has to be filled in whether the face is ended by another 3DFACE or by the
    // end of the section.
    for (const std::string& after :
         {encodeDxfFace({"T", unitSquare(1)}) + dxfEntitiesEnd(), dxfEntitiesEnd()}) {
        auto model = load(dxfEntitiesStart() + threeCorners + after);

        EXPECT_EQ(loadFailed, 0);
        ASSERT_GE(model->layers[0].faceCount, 1u);
        expectCorners(model->layers[0].faces[0], triangle);
        expectNormal(model->layers[0].faces[0], {0, 0, -1});
        if (model->layers[0].faceCount == 2)
            expectCorners(model->layers[0].faces[1], unitSquare(1));
    }
}

TEST_F(DxfTest, ColourOrHandleValuesThatLookLikeCodesAreValues) {
    // Colour 8 and handle 10 stand where the layer and the first corner code could.
    std::string face = encodeDxfFace({"A", skewQuad});
    // This insertion has to come first. The other one puts a handle value "10" ahead of the layer,
    // and find("10\n") would then stop at that value and split its pair. Afterwards the face reads
    // 5/10, 62/8, 8/A, 62/8, 5/10, 10/x and so on.
    face.insert(face.find("10\n"), pairs({{62, "8"}, {5, "10"}}));
    face.insert(face.find("8\nA\n"), pairs({{5, "10"}, {62, "8"}}));
    auto model = load(dxfEntitiesStart() + face + dxfEntitiesEnd());

    EXPECT_EQ(loadFailed, 0);
    // If lines were matched without keeping codes and values apart, the colour value 8 would pass
    // for the layer code and the name would come out as "8".
    EXPECT_STREQ(model->layers[0].name, "A");
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    expectCorners(model->layers[0].faces[0], skewQuad);
}

TEST_F(DxfTest, CommentPairsArePassedOverWhereverTheyStand) {
    std::string longComment(250, 'c');
    std::string face = encodeDxfFace({"A", unitSquare()});
    // The comment lands before the first y value, in the middle of the corner data, so the values
    // read so far must survive it.
    face.insert(face.find("20\n"), pairs({{999, "inside a face"}}));
    // Comments stand before the first SECTION, between entities and inside a face. Some have a
    // text that means something as a value of code 0, such as 3DFACE or EOF; under code 999 they
    // must neither open a face nor end the file.
    std::string text = pairs({{999, "written by an exporter"}, {999, longComment}}) +
                       dxfEntitiesStart() + pairs({{999, "3DFACE"}}) + face +
                       pairs({{999, "EOF"}, {999, "10"}}) + encodeDxfFace({"B", unitSquare(1)}) +
                       dxfEntitiesEnd();
    auto model = load(text);

    EXPECT_EQ(loadFailed, 0);
    EXPECT_TRUE(platform.boxes.empty());
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    expectCorners(model->layers[0].faces[0], unitSquare());
    ASSERT_EQ(model->layers[1].faceCount, 1u);
    expectCorners(model->layers[1].faces[0], unitSquare(1));
}

TEST_F(DxfTest, CommentHeadMustStillBeFollowedByASection) {
    // In the first case the pair after the comment is 0 / EOF. In the second, SECTION is the
    // comment's own text, and the first real pair is 2 / ENTITIES. Neither is the 0 / SECTION that
    // must come first.
    const std::pair<const char*, const char*> cases[] = {
        {"comment, then no section", "999\nhello\n0\nEOF\n"},
        {"comment whose text is SECTION", "999\nSECTION\n2\nENTITIES\n0\nEOF\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // The flag and the recorded boxes outlast a round; without the reset the second case would
        // count two boxes and could pass on the first one's failure.
        loadFailed = 0;
        platform.boxes.clear();
        auto model = load(text);

        EXPECT_EQ(loadFailed, 1);
        EXPECT_EQ(platform.boxCount("Chybny zaciatok suboru"), 1);
    }
}

TEST_F(DxfTest, PolyfaceMeshFacesGoToTheLayerOfThePolyline) {
    // Layers are numbered in the order they are met, so "before", "mesh" and "after" are 0, 1 and
    // 2. A face on either side of the mesh shows that the current layer is neither kept too long
    // nor lost.
    auto model =
        load(dxfEntitiesStart() + encodeDxfFace({"before", unitSquare(3)}) + polyfaceMesh("mesh") +
             encodeDxfFace({"after", unitSquare(4)}) + dxfEntitiesEnd());

    EXPECT_EQ(loadFailed, 0);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_STREQ(model->layers[1].name, "mesh");
    ASSERT_EQ(model->layers[1].faceCount, 2u);
    std::array<Vector3, 4> square = liftedSquare();
    expectCorners(model->layers[1].faces[0], square);
    expectCorners(model->layers[1].faces[1], {square[0], square[1], square[2], square[2]});
    expectNormal(model->layers[1].faces[0], {0, 0, 1});
    expectNormal(model->layers[1].faces[1], {0, 0, 1});
    EXPECT_STREQ(model->layers[2].name, "after");
    EXPECT_EQ(model->layers[2].faceCount, 1u);
    // One face before, two in the mesh and one after: nothing went to the layer 0 that the VERTEX
    // records name.
    EXPECT_EQ(totalFaces(*model), 4);
}

TEST_F(DxfTest, PolyfaceRecordsThatNameNoFaceAreDropped) {
    // The mesh has four vertices, so number 5 names none; the other two records have fewer than
    // the three corners a face needs.
    const std::pair<const char*, Pairs> cases[] = {
        {"corner beyond the vertices", {{70, "128"}, {71, "1"}, {72, "2"}, {73, "5"}}},
        {"two corners only", {{70, "128"}, {71, "1"}, {72, "2"}}},
        {"no corner at all", {{70, "128"}}},
    };
    for (const auto& [what, record] : cases) {
        SCOPED_TRACE(what);
        auto model = load(dxfEntitiesStart() + polyfaceMesh("mesh", record) + dxfEntitiesEnd());

        EXPECT_EQ(loadFailed, 0);
        // The two good faces stay: a bad record costs itself, not the mesh, and is no load
        // failure.
        EXPECT_EQ(model->layers[0].faceCount, 2u);
    }
}

TEST_F(DxfTest, OtherPolylinesArePassedOver) {
    // Flag 8 without 64 means a polyline in space, not a mesh, so its vertices must not be taken
    // for face corners.
    std::string polyline = pairs({{0, "POLYLINE"}, {8, "path"}, {66, "1"}, {70, "8"}}) +
                           pairs({{0, "VERTEX"}, {10, "1"}, {20, "2"}, {30, "3"}, {70, "32"}}) +
                           pairs({{0, "VERTEX"}, {10, "4"}, {20, "5"}, {30, "6"}, {70, "32"}}) +
                           pairs({{0, "SEQEND"}});
    auto model = load(dxfEntitiesStart() + polyline + encodeDxfFace({"A", unitSquare()}) +
                      polyline + dxfEntitiesEnd());

    EXPECT_EQ(loadFailed, 0);
    // "A" is layer 0 although the polyline on "path" comes earlier in the file: the polyline
    // claims no layer ahead of it.
    EXPECT_STREQ(model->layers[0].name, "A");
    EXPECT_EQ(totalFaces(*model), 1);
}

TEST_F(DxfTest, PolyfaceMeshCutShortStoresNoneOfItsFaces) {
    std::string text = dxfEntitiesStart() + polyfaceMesh("mesh");
    // Stepping back 2 characters also removes the "0\n" in front of SEQEND, so the text ends on a
    // whole pair. All vertices and both face records are still there; as no face is kept, storing
    // them has to wait for the mesh's end.
    auto model = load(text.substr(0, text.find("SEQEND") - 2));

    EXPECT_EQ(loadFailed, 1);
    EXPECT_EQ(platform.boxCount("Predcasny koniec suboru."), 1);
    EXPECT_EQ(totalFaces(*model), 0);
}

TEST_F(DxfTest, FileWithoutFacesIsAnEmptyModelAndSaysSoOnStandardError) {
    ::testing::internal::CaptureStderr();
    // The constructor writes the message, so the load has to run while standard error is captured.
    auto model = load(dxfEntitiesStart() + pairs({{0, "LINE"}, {10, "0"}}) + dxfEntitiesEnd());
    std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(loadFailed, 0);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(totalFaces(*model), 0);
    std::string path = (std::filesystem::current_path() / "model.dxf").string();
    // The whole output is compared, so any further line on standard error fails the test too.
    EXPECT_EQ(said,
              "lumevra: " + path + ": no 3DFACE and no polyface mesh face; the model is empty\n");
}

TEST_F(DxfTest, EveryFailureNamesTheFullPathAndTheCauseOnStandardError) {
    std::string path = (std::filesystem::current_path() / "model.dxf").string();
    std::string manyLayers;
    // The <= gives one layer more than there are slots: L0 to L150 are 151 names for 150 places.
    for (int n = 0; n <= dxfLayerSlots; ++n)
        manyLayers += encodeDxfFace({"L" + std::to_string(n), unitSquare()});
    // The 151st layer's name is line 4208: 4 opening lines, 150 faces of 28 lines, and the
    // fourth line of the next face.
    const std::pair<std::string, std::string> cases[] = {
        {"0\nSECTION\n0\n3DFACE\n8\nA\n10\n",
         "lumevra: Chyba: Predcasny koniec suboru. (" + path +
             ": the file ends after line 7, inside an entity or before \"EOF\")\n"},
        {"0\nHEADER\n", "lumevra: Chyba: Chybny zaciatok suboru (" + path +
                            ": the file does not begin with the pair 0 / SECTION (line 2))\n"},
        {dxfEntitiesStart() + manyLayers + dxfEntitiesEnd(),
         "lumevra: ERROR: Nie je miesto pre dalsie levely (" + path +
             ": more than 150 layers, at line 4208)\n"},
    };
    for (const auto& [text, expected] : cases) {
        loadFailed = 0;
        ::testing::internal::CaptureStderr();
        auto model = load(text);
        std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(loadFailed, 1);
        EXPECT_EQ(said, expected);
    }
}

// A folder opens like a file here, but it is no more a DXF file than a missing one: the same
// line, with the plain cause, and no box about an early end.
TEST_F(DxfTest, MissingFileOrFolderSaysSoOnStandardErrorOnly) {
    std::filesystem::create_directories("data/folder.dxf");
    const std::pair<const char*, const char*> cases[] = {
        {"data/nothing.dxf", "No such file or directory"},
        {"data/folder.dxf", "is a directory"},
    };
    for (const auto& [name, cause] : cases) {
        loadFailed = 0;
        ::testing::internal::CaptureStderr();
        // Built directly, because load() would first write a model.dxf and open that.
        DxfModel model(name);
        std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(loadFailed, 1) << name;
        EXPECT_TRUE(platform.boxes.empty()) << name;
        EXPECT_EQ(totalFaces(model), 0) << name;
        std::string path = (std::filesystem::current_path() / name).string();
        EXPECT_EQ(said, "lumevra: " + path + ": cannot open the file: " + cause + "\n");
    }
}

namespace {
// Kept outside the test because the handler takes no arguments; the test sets it to 0 before
// loading.
int progressReports = 0;
void countProgressReport() {
    ++progressReports;
}
}  // namespace

TEST_F(DxfTest, LongLoadsReportProgressEveryFewThousandFaces) {
    std::vector<DxfFaceSpec> faces(10000, {"A", unitSquare()});
    progressReports = 0;
    setLoadProgressHandler(countProgressReport);
    auto model = load(encodeDxf(faces));
    // Taken off again so that loads in later tests do not call this counter.
    setLoadProgressHandler(nullptr);

    EXPECT_EQ(model->layers[0].faceCount, 10000u);
    // If a report comes after each full batch of faces, two reports for 10000 faces mean a batch
    // of 3334 to 5000.
    EXPECT_EQ(progressReports, 2);
}
