// A user's DXF lines: LINE, POINT, LWPOLYLINE and the POLYLINEs that are no mesh are kept as
// segments and dots, in their entity's or layer's colour, placed by inserts as faces are,
// fitted into the model slot with the faces, and drawn in their colours in every mode.
#include "core/vector_math.h"
#include "models/model_file.h"
#include "models/model_slot.h"
#include "tests/models/dxf_user_fixture.h"
#include "tests/models/model_file_fixture.h"

namespace {

using Segment = std::array<Vector3, 2>;

// The order is layer by layer, then as stored within each layer. It can be compared with the
// file's order where all lines share one layer, as they do in the test that uses it.
std::vector<Segment> segmentsOf(const DxfModel& model) {
    std::vector<Segment> segments;
    for (const DxfLayer& layer : model.layers)
        for (const DxfLine& line : layer.lines) segments.push_back(line.ends);
    return segments;
}

// Flags 32 mark a vertex of a 3D polyline; callers pass "0" for a flat one and "16" for a spline
// frame point. No layer is written.
std::string vertex(float x, float y, float z, const char* flags = "32") {
    return dxfPairs(
        {{0, "VERTEX"}, {10, dxfNumber(x)}, {20, dxfNumber(y)}, {30, dxfNumber(z)}, {70, flags}});
}

// Writes the line on layer 0. The pairs in `more`, here a colour, follow the end points and still
// belong to the LINE, since no pair with code 0 comes between.
std::string lineEntity(const Vector3& from, const Vector3& to, const Pairs& more = {}) {
    Pairs p = {{0, "LINE"},
               {8, "0"},
               {10, dxfNumber(from.x)},
               {20, dxfNumber(from.y)},
               {30, dxfNumber(from.z)},
               {11, dxfNumber(to.x)},
               {21, dxfNumber(to.y)},
               {31, dxfNumber(to.z)}};
    p.insert(p.end(), more.begin(), more.end());
    return dxfPairs(p);
}

void expectSegments(const std::vector<Segment>& got, const std::vector<Segment>& expected) {
    // Fatal because the loop indexes both lists. It leaves this helper alone, and the calling test
    // carries on with its next check.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(got[i][end].x, expected[i][end].x) << "segment " << i << " end " << end;
            EXPECT_EQ(got[i][end].y, expected[i][end].y) << "segment " << i << " end " << end;
            EXPECT_EQ(got[i][end].z, expected[i][end].z) << "segment " << i << " end " << end;
        }
}

}  // namespace

TEST_F(DxfUserTest, LineEntitiesAreKeptAsSegmentsAndDots) {
    // All nine coordinates differ, so a swapped axis or end cannot go unnoticed.
    const Vector3 a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9};
    // Code 90 announces three vertices and 38 sets the height they share. Code 70 is added by each
    // case, as its value 1 is what closes the outline.
    const std::string lwHead = dxfPairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {38, "2"}});
    // An LWPOLYLINE has no VERTEX records: each further code 10 starts a new vertex. The 42 after
    // the first one is a bulge, yet the expected segment from a2 to b2 is straight.
    const std::string lwVertices =
        dxfPairs({{10, "1"}, {20, "2"}, {42, "0.5"}, {10, "4"}, {20, "5"}, {10, "7"}, {20, "8"}});
    // The x and y of a, b and c, with z from the header's code 38.
    const Vector3 a2{1, 2, 2}, b2{4, 5, 2}, c2{7, 8, 2};
    // The flat POLYLINE takes its height, 1.5, from code 30 of its own header, although its
    // vertices write z as 0.
    const Vector3 f1{1, 2, 1.5f}, f2{4, 5, 1.5f}, f3{7, 8, 1.5f};
    struct Case {
        const char* what;
        std::string entities;
        std::vector<Segment> segments;
    };
    // Three vertices give two segments when open and three when closed, the last running back to
    // the first. A dot is a segment whose ends are equal, which is how a POINT and a one-vertex
    // POLYLINE are stored. In the 3D case the second (4,5,6) adds no such dot, and the frame point
    // (9,9,9) is skipped without breaking the run from a to b.
    const Case cases[] = {
        {"a LINE", lineEntity(a, b), {{a, b}}},
        {"a POINT", dxfPairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "3"}}), {{a, a}}},
        {"an open LWPOLYLINE at height 2",
         lwHead + dxfPairs({{70, "0"}}) + lwVertices,
         {{a2, b2}, {b2, c2}}},
        {"a closed LWPOLYLINE",
         lwHead + dxfPairs({{70, "1"}}) + lwVertices,
         {{a2, b2}, {b2, c2}, {c2, a2}}},
        {"a closed flat POLYLINE at its height",
         dxfPairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {30, "1.5"}, {70, "1"}}) +
             vertex(1, 2, 0, "0") + vertex(4, 5, 0, "0") + vertex(7, 8, 0, "0") +
             dxfPairs({{0, "SEQEND"}}),
         {{f1, f2}, {f2, f3}, {f3, f1}}},
        {"a 3D POLYLINE, a spline frame point and a repeated vertex left out",
         dxfPairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "8"}}) + vertex(1, 2, 3) +
             vertex(9, 9, 9, "16") + vertex(4, 5, 6) + vertex(4, 5, 6) + vertex(7, 8, 9) +
             dxfPairs({{0, "SEQEND"}}),
         {{a, b}, {b, c}}},
        {"a POLYLINE of one vertex",
         dxfPairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "8"}}) + vertex(1, 2, 3) +
             dxfPairs({{0, "SEQEND"}}),
         {{a, a}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A face after the lines shows that reading goes on where it should.
        auto model = read(entitiesOf(c.entities + faceEntity({a, b, b2, b2})));

        ASSERT_EQ(loadFailed, 0);
        EXPECT_TRUE(platform.boxes.empty());
        expectSegments(segmentsOf(*model), c.segments);
        // A polyline that read too far would swallow this face, and one that stopped too early
        // would leave its vertices behind.
        EXPECT_EQ(model->layers[0].faceCount, 1u);
    }
}

TEST_F(DxfUserTest, LinesTakeTheirOwnColourElseTheirLayersColour) {
    // The table gives BLUE the colour 5 and does not mention NONE. It stands before the entities,
    // so the layer's colour is known when its line is read.
    const std::string table = dxfPairs({{0, "SECTION"},
                                        {2, "TABLES"},
                                        {0, "TABLE"},
                                        {2, "LAYER"},
                                        {0, "LAYER"},
                                        {2, "BLUE"},
                                        {62, "5"},
                                        {0, "ENDTAB"},
                                        {0, "ENDSEC"}});
    // The first line carries its own colour, 3, the second gets one from its layer, and the third
    // finds neither and falls back to neutral grey.
    std::string lines = lineEntity({0, 0, 0}, {1, 0, 0}, {{62, "3"}}) +
                        dxfPairs({{0, "LINE"}, {8, "BLUE"}, {11, "1"}}) +
                        dxfPairs({{0, "LINE"}, {8, "NONE"}, {11, "1"}});
    auto model = read(table + entitiesOf(lines));

    ASSERT_EQ(loadFailed, 0);
    // Layers are numbered by first use: 0, BLUE, NONE. With at(), a missing line throws instead of
    // reading past the end.
    EXPECT_EQ(model->layers[0].lines.at(0).colour, (ByteColour{0, 255, 0}));
    EXPECT_EQ(model->layers[1].lines.at(0).colour, (ByteColour{0, 0, 255}));
    EXPECT_EQ(model->layers[2].lines.at(0).colour, neutralGrey);
}

TEST_F(DxfUserTest, BlockLinesAreDrawnWhereEachInsertPlacesThem) {
    // The block's base point is x = 1. Its line has colour 0, "by block", and lies on layer 0, so
    // both colour and layer are left to the insert.
    std::string text =
        dxfPairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "MARK"}, {10, "1"}}) +
        lineEntity({1, 0, 0}, {2, 0, 0}, {{62, "0"}}) + dxfPairs({{0, "ENDBLK"}, {0, "ENDSEC"}}) +
        entitiesOf(dxfPairs({{0, "INSERT"},
                             {8, "MARKS"},
                             {62, "1"},
                             {2, "MARK"},
                             {10, "10"},
                             {41, "2"},
                             {42, "2"},
                             {43, "2"},
                             {50, "90"}}));
    auto model = read(text);

    ASSERT_EQ(loadFailed, 0);
    ASSERT_EQ(model->layers[0].lines.size(), 1u);
    // Content on layer 0 of a block moves to the insert's layer, so no layer "0" comes first.
    EXPECT_STREQ(model->layers[0].name, "MARKS");
    // For the end (2,0): minus the base it is (1,0), scaled (2,0), turned by 90 degrees (0,2), and
    // moved to the insert point (10,2). The end (1,0) is the base point itself and lands on
    // (10,0).
    const DxfLine& placed = model->layers[0].lines[0];
    // From the base point, scaled by 2 and turned a quarter counter-clockwise.
    EXPECT_NEAR(placed.ends[0].x, 10, 1e-5f);
    // Compared with a tolerance, since the cosine of 90 degrees does not come out as exactly 0 in
    // floating point.
    EXPECT_NEAR(placed.ends[0].y, 0, 1e-5f);
    EXPECT_NEAR(placed.ends[1].x, 10, 1e-5f);
    EXPECT_NEAR(placed.ends[1].y, 2, 1e-5f);
    EXPECT_EQ(placed.colour, (ByteColour{255, 0, 0}));  // the insert's, "by block"
}

TEST_F(DxfUserTest, LinesAreDrawnInTheirColourInEveryMode) {
    // A red line across the middle and a red dot above it.
    std::string text = entitiesOf(
        lineEntity({0.5f, 2.5f, 0}, {4.5f, 2.5f, 0}, {{62, "1"}}) +
        dxfPairs({{0, "POINT"}, {8, "0"}, {62, "1"}, {10, "1.5"}, {20, "4"}, {30, "0"}}));
    auto model = read(text);
    ASSERT_EQ(loadFailed, 0);
    // The caller's image, which lies on the lines, in white, in mode 2.
    const GLubyte image[3] = {255, 128, 128};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and OpenGL would draw as if it had none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, image);

    struct Case {
        int mode;
        Rgb colour;
    };
    const Case cases[] = {
        {drawUntextured, red},
        {drawOwnTextures, red},                // the colour that multiplies the light
        {drawCallerTexture, {255, 128, 128}},  // the light: white under the image
    };
    for (const Case& c : cases) {
        // Lines and dots have no fill to lose, so the expected colours are the same with and
        // without wireframe.
        for (bool wireframe : {false, true}) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (wireframe ? ", wireframe" : ""));
            drawAlone(*model, wireframe, c.mode);

            EXPECT_EQ(at(2.5f, 2.5f), c.colour);
            EXPECT_EQ(at(1.5f, 4.0f), c.colour);
            // Half a unit above the line and away from the dot, the background must remain, so
            // neither is drawn so wide that it covers its surroundings.
            EXPECT_EQ(at(2.5f, 3.0f), roomColour);
            // Drawing must leave width and size at OpenGL's initial 1, or whatever is drawn next
            // would inherit them. Starting from 0 makes a query that writes nothing fail the
            // check.
            GLfloat width = 0, size = 0;
            glGetFloatv(GL_LINE_WIDTH, &width);
            glGetFloatv(GL_POINT_SIZE, &size);
            EXPECT_EQ(width, 1.0f);
            EXPECT_EQ(size, 1.0f);
        }
    }
    glDeleteTextures(1, &texture);
}

TEST_F(DxfUserTest, LinesAreFittedIntoTheSlotWithTheFaces) {
    // The triangle's longest side is about 1.41 and the line is 100 long. A scale taken from the
    // faces alone would make the line some 71 times too long for the slot.
    writeFileText("far.dxf", entitiesOf(faceEntity({Vector3{0, 0, 0}, Vector3{1, 0, 0},
                                                    Vector3{1, 1, 0}, Vector3{1, 1, 0}}) +
                                        lineEntity({0, 0, 0}, {100, 0, 0})));
    std::unique_ptr<ModelFile> file = loadModelFileAt("far.dxf");
    ASSERT_TRUE(file);
    const DxfModel& model = *std::get<std::unique_ptr<DxfModel>>(file->model);

    // The largest distance from the origin over face corners and line ends together. Near equality
    // with the slot's radius, instead of a mere upper limit, also catches a model shrunk too far.
    float reach = 0.0f;
    for (const DxfLayer& layer : model.layers) {
        for (const Vector3& p : layer.drawPositions) reach = std::max(reach, length(p));
        for (const Vector3& p : layer.linePositions) reach = std::max(reach, length(p));
    }
    EXPECT_NEAR(reach, modelSlotRadius, 1e-3f);
    EXPECT_FALSE(file->empty());
}

TEST_F(DxfUserTest, AFileOfLinesAloneHasSomethingToDraw) {
    writeFileText("lines.dxf", entitiesOf(lineEntity({0, 0, 0}, {1, 2, 0})));
    // All four corners are one point, so the face is dropped on reading and the file ends up with
    // nothing to draw.
    writeFileText("nothing.dxf", entitiesOf(faceEntity({Vector3{1, 1, 1}, Vector3{1, 1, 1},
                                                        Vector3{1, 1, 1}, Vector3{1, 1, 1}})));

    std::unique_ptr<ModelFile> lines = loadModelFileAt("lines.dxf");
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ModelFile> nothing = loadModelFileAt("nothing.dxf");
    std::string said = ::testing::internal::GetCapturedStderr();

    // A file with nothing to draw still loads and returns an object; emptiness is reported by
    // empty() and the message, not by a null pointer.
    ASSERT_TRUE(lines && nothing);
    EXPECT_FALSE(lines->empty());
    EXPECT_TRUE(nothing->empty());
    // Searched for as a part of the output, so the path in front of it does not matter here.
    EXPECT_NE(said.find("no 3DFACE, polyface mesh face, line or point; the model is empty"),
              std::string::npos)
        << said;
}
