// A user's DXF faces keep their outline: a concave four-cornered face is cut along the diagonal
// inside it, wherever its notch is and whichever way its corners run; wireframe shows the
// outline without the cut and without the edges the file hides; repeated corners make a
// triangle, and what has no area draws nothing.
#include <algorithm>
#include <vector>

#include "core/vector_math.h"
#include "tests/models/dxf_user_fixture.h"

namespace {

// An arrowhead whose notch is its second corner, (2.5, 1.5), pointing up; the notch below that
// corner lies inside the four corners' hull but outside the face.
const std::array<Vector3, 4> arrowhead = {Vector3{0.5f, 0.5f, 0}, Vector3{2.5f, 1.5f, 0},
                                          Vector3{4.5f, 0.5f, 0}, Vector3{2.5f, 4.5f, 0}};
const Vector3 inNotch = {2.5f, 1.0f, 0};
const Vector3 inFace[] = {{2.5f, 3.0f, 0}, {1.5f, 1.5f, 0}, {3.5f, 1.5f, 0}};

const std::array<Vector3, 4> square = {Vector3{0.5f, 0.5f, 0}, Vector3{4.5f, 0.5f, 0},
                                       Vector3{4.5f, 4.5f, 0}, Vector3{0.5f, 4.5f, 0}};

// The arrowhead's corners starting at corner `first`, in file order or reversed.
std::array<Vector3, 4> arrowheadFrom(int first, bool reversed) {
    std::array<Vector3, 4> corners{};
    for (int k = 0; k < 4; ++k)
        corners[k] = arrowhead[reversed ? (first + 4 - k) % 4 : (first + k) % 4];
    return corners;
}

std::size_t trianglesOf(const DxfModel& model) {
    std::size_t indices = 0;
    for (const DxfLayer& layer : model.layers) indices += layer.drawIndices.size();
    return indices / 3;
}

std::size_t facesOf(const DxfModel& model) {
    std::size_t faces = 0;
    for (const DxfLayer& layer : model.layers) faces += layer.faces.size();
    return faces;
}

// A polyface mesh of the square's corners and one face record over them, numbered `numbers`.
std::string polyfaceSquare(const std::array<const char*, 4>& numbers) {
    std::string text = dxfPairs({{0, "POLYLINE"}, {8, "0"}, {62, "1"}, {66, "1"}, {70, "64"}});
    for (const Vector3& c : square)
        text += dxfPairs(
            {{0, "VERTEX"}, {10, dxfNumber(c.x)}, {20, dxfNumber(c.y)}, {30, "0"}, {70, "192"}});
    text += dxfPairs({{0, "VERTEX"},
                      {70, "128"},
                      {71, numbers[0]},
                      {72, numbers[1]},
                      {73, numbers[2]},
                      {74, numbers[3]}});
    return text + dxfPairs({{0, "SEQEND"}});
}

}  // namespace

TEST_F(DxfUserTest, AConcaveFaceKeepsItsNotchWhereverItsNotchCornerIs) {
    for (bool reversed : {false, true}) {
        for (int first = 0; first < 4; ++first) {
            SCOPED_TRACE("first corner " + std::to_string(first) + (reversed ? ", reversed" : ""));
            auto model = read(entitiesOf(faceEntity(arrowheadFrom(first, reversed))));
            ASSERT_EQ(loadFailed, 0);

            drawAlone(*model, false);

            EXPECT_EQ(at(inNotch.x, inNotch.y), roomColour);
            for (const Vector3& p : inFace) EXPECT_EQ(at(p.x, p.y), red) << p.x << ", " << p.y;
        }
    }
}

TEST_F(DxfUserTest, WireframeShowsTheOutlineButNotTheCut) {
    struct Case {
        const char* what;
        std::array<Vector3, 4> corners;
        Vector3 onCut;  // the middle of the diagonal the face is cut along
    };
    const Case cases[] = {
        {"a square", square, {2.5f, 2.5f, 0}},
        {"an arrowhead", arrowhead, {2.5f, 3.0f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = read(entitiesOf(faceEntity(c.corners)));

        drawAlone(*model, true);

        EXPECT_FALSE(drawnNear(c.onCut.x, c.onCut.y));
        for (int k = 0; k < 4; ++k) {
            Vector3 middle = (c.corners[k] + c.corners[(k + 1) % 4]) * 0.5f;
            EXPECT_TRUE(drawnNear(middle.x, middle.y)) << "edge " << k + 1;
        }
    }
}

TEST_F(DxfUserTest, EdgesTheFileHidesDoNotShowInWireframe) {
    const std::array<Vector3, 4> triangle = {square[0], square[1], square[2], square[2]};
    struct Case {
        const char* what;
        std::string entity;
        std::array<Vector3, 4> corners;  // the outline, corner 1 to corner 4 (and back)
        std::array<bool, 4> shown;       // of edges 1 to 4
    };
    const Case cases[] = {
        {"3DFACE flags 1 and 4", faceEntity(square, 1 | 4), square, {false, true, false, true}},
        {"3DFACE flags 2 and 8", faceEntity(square, 2 | 8), square, {true, false, true, false}},
        {"3DFACE triangle, closing edge hidden",
         faceEntity(triangle, 8),
         triangle,
         {true, true, true, false}},
        {"polyface record 1 -2 3 4",
         polyfaceSquare({"1", "-2", "3", "4"}),
         square,
         {true, false, true, true}},
        {"polyface triangle 1 2 -3",
         polyfaceSquare({"1", "2", "-3", "0"}),
         triangle,
         {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = read(entitiesOf(c.entity));
        ASSERT_EQ(loadFailed, 0);

        drawAlone(*model, true);

        for (int k = 0; k < 4; ++k) {
            const Vector3& from = c.corners[k];
            const Vector3& to = c.corners[(k + 1) % 4];
            if (from.x == to.x && from.y == to.y) continue;  // an edge of no length
            Vector3 middle = (from + to) * 0.5f;
            EXPECT_EQ(drawnNear(middle.x, middle.y), c.shown[k]) << "edge " << k + 1;
        }
    }
}

TEST_F(DxfUserTest, RepeatedCornersMakeATriangleAndWhatHasNoAreaDrawsNothing) {
    const Vector3 a = square[0], b = square[1], c = square[2], d = square[3];
    struct Case {
        const char* what;
        std::array<Vector3, 4> corners;
        std::size_t faces;      // kept
        std::size_t triangles;  // drawn
    };
    const Case cases[] = {
        {"fourth corner repeats the third", {a, b, c, c}, 1, 1},
        {"second corner repeats the first", {a, a, b, c}, 1, 1},
        {"fourth corner repeats the first", {a, b, c, a}, 1, 1},
        {"two corners, each twice", {a, a, c, c}, 1, 0},
        {"all four corners one point", {b, b, b, b}, 0, 0},
        {"corners on one line", {a, (a + b) * 0.5f, b, b}, 1, 0},
        {"a corner where the outline runs straight on", {a, (a + b) * 0.5f, b, d}, 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto model = read(entitiesOf(faceEntity(k.corners)));
        ASSERT_EQ(loadFailed, 0);

        EXPECT_EQ(facesOf(*model), k.faces);
        EXPECT_EQ(trianglesOf(*model), k.triangles);
    }
}

TEST_F(DxfUserTest, ATriangleWrittenWithARepeatedCornerFillsItsOutline) {
    auto model = read(entitiesOf(faceEntity({square[0], square[0], square[1], square[2]})));

    drawAlone(*model, false);

    EXPECT_EQ(at(3.5f, 1.5f), red);         // inside the triangle
    EXPECT_EQ(at(1.5f, 3.5f), roomColour);  // across its long side
}

// A face is lit from the side its outline faces, even where its first three corners turn the
// other way (the arrowhead's notch) or lie on one line.
TEST_F(DxfUserTest, AFaceIsLitFromTheSideItsOutlineFaces) {
    const Vector3 a = square[0], b = square[1], c = square[2], d = square[3];
    const std::array<Vector3, 4> cases[] = {
        arrowheadFrom(0, false),
        {a, (a + b) * 0.5f, b, c},
        {a, b, c, d},
    };
    for (const std::array<Vector3, 4>& corners : cases) {
        auto model = read(entitiesOf(faceEntity(corners)));
        ASSERT_EQ(facesOf(*model), 1u);
        const Vector3& normal = model->layers[0].faces[0].normal;
        EXPECT_FLOAT_EQ(normal.x, 0.0f);
        EXPECT_FLOAT_EQ(normal.y, 0.0f);
        EXPECT_FLOAT_EQ(normal.z, 1.0f);
    }
}

// Filled, a face is drawn by index, its second triangle taking the two corners along the cut
// from the first; the picture is the one its triangles give drawn from their own corners, in
// the arrays as they stand, with the back faces culled, so that a triangle turned the other
// way would be missing.
TEST_F(DxfUserTest, AFilledFaceDrawnByIndexGivesThePixelsOfItsTrianglesOwnCorners) {
    const Vector3 a = square[0], b = square[1], c = square[2], d = square[3];
    std::vector<std::array<Vector3, 4>> shapes;
    for (int first = 0; first < 4; ++first) shapes.push_back(arrowheadFrom(first, first % 2 == 1));
    shapes.insert(shapes.end(),
                  {{a, b, c, d}, {a, b, c, c}, {a, (a + b) * 0.5f, b, d}, {d, c, b, a}});
    // Each shape a quarter of its size, four in a row, in two rows, so that none covers another.
    std::string faces;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        std::array<Vector3, 4> placed{};
        const Vector3 offset = {1.25f * float(i % 4), 2.5f * float(i / 4), 0.0f};
        for (int k = 0; k < 4; ++k) placed[k] = shapes[i][k] * 0.25f + offset;
        faces += faceEntity(placed);
    }
    auto model = read(entitiesOf(faces));
    ASSERT_EQ(loadFailed, 0);
    const DxfLayer& layer = model->layers[0];
    ASSERT_LT(distinctNumbers(layer.drawIndices), layer.drawPositions.size())
        << "no corner is shared";

    const std::vector<Rgb> byIndex = litPixels([&] { drawAlone(*model, false); });
    const std::vector<Rgb> fromCorners = litPixels([&] {
        drawAlone(*model, false);  // the same state, then the arrays as they stand
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, layer.drawPositions.data());
        glNormalPointer(GL_FLOAT, 0, layer.drawNormals.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(layer.drawPositions.size()));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    });

    EXPECT_EQ(differingPixels(byIndex, fromCorners), 0u);
    EXPECT_NE(std::count(byIndex.begin(), byIndex.end(), roomColour), width * width);
}
