// Closedness of triangles given by the indices of their corners' positions, as the OBJ reader
// keeps them: the same answer as for the triangles themselves, whichever indices name a
// position.
#include "models/closed_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The triangles the indices make, for the check of the triangles themselves.
std::vector<Triangle> trianglesOf(const std::vector<Vector3>& positions,
                                  const std::vector<std::uint32_t>& corners) {
    std::vector<Triangle> triangles;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        triangles.push_back(
            {positions[corners[i]], positions[corners[i + 1]], positions[corners[i + 2]]});
    return triangles;
}

TEST(IndexedClosedMesh, IndicesCloseASurfaceExactlyWhenItsTrianglesDo) {
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
    const std::vector<Vector3> four = {a, b, c, d};
    // The tetrahedron's faces, counter-clockwise seen from outside.
    const std::vector<std::uint32_t> tetrahedron = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    // Its corner a once more as index 4, and 0.0 as -0.0 in a's second copy (index 5).
    const std::vector<Vector3> copies = {a, b, c, d, a, Vector3{-0.0f, 0, 0}};
    const std::vector<std::uint32_t> byCopies = {0, 2, 1, 4, 1, 3, 5, 3, 2, 1, 2, 3};
    // A position that is not a number, named by no triangle, and one named by a triangle.
    const std::vector<Vector3> unusedNan = {a, b, c, d, Vector3{std::nanf(""), 0, 0}};
    std::vector<Vector3> usedNan = four;
    usedNan[3].z = std::nanf("");
    std::vector<std::uint32_t> flipped = tetrahedron;
    std::swap(flipped[9], flipped[10]);
    std::vector<std::uint32_t> withSliver = tetrahedron;
    withSliver.insert(withSliver.end(), {1, 2, 2});
    const std::vector<std::uint32_t> open(tetrahedron.begin(), tetrahedron.end() - 3);
    std::vector<std::uint32_t> twice = tetrahedron;
    twice.insert(twice.end(), tetrahedron.begin(), tetrahedron.end());

    const struct {
        const char* name;
        const std::vector<Vector3>& positions;
        std::vector<std::uint32_t> corners;
        bool closed;
    } cases[] = {
        {"tetrahedron", four, tetrahedron, true},
        {"a corner named by two indices", copies, byCopies, true},
        {"an unused position that is not a number", unusedNan, tetrahedron, true},
        {"a used position that is not a number", usedNan, tetrahedron, false},
        {"one face flipped", four, flipped, false},
        {"a face of no area added", four, withSliver, true},
        {"one face missing", four, open, false},
        {"the same faces twice", four, twice, false},
        {"no faces", four, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isClosedSurface(c.positions, c.corners), c.closed) << c.name;
        EXPECT_EQ(isClosedSurface(trianglesOf(c.positions, c.corners)), c.closed) << c.name;
    }
    EXPECT_FALSE(isClosedSurface(four, {0, 2, 7})) << "an index past the positions";
}

// A sphere of quads, cut into two triangles each and its points named once each: closed, as
// its triangles are; with one quad left out, open.
TEST(IndexedClosedMesh, ABigSphereClosesByIndicesAsByTriangles) {
    const int rows = 40, columns = 60;
    // Each pole is one point, named by every column.
    std::vector<Vector3> positions;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const float polar = 3.14159265f * row / rows, around = 6.2831853f * column / columns;
            const bool pole = row == 0 || row == rows;
            positions.push_back(pole ? Vector3{0, row == 0 ? 1.0f : -1.0f, 0}
                                     : Vector3{std::sin(polar) * std::cos(around), std::cos(polar),
                                               std::sin(polar) * std::sin(around)});
        }
    auto index = [&](int row, int column) {
        return static_cast<std::uint32_t>(row * columns + column % columns);
    };
    std::vector<std::uint32_t> corners;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t a = index(row, column), b = index(row + 1, column),
                                c = index(row + 1, column + 1), d = index(row, column + 1);
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    EXPECT_TRUE(isClosedSurface(positions, corners));
    EXPECT_TRUE(isClosedSurface(trianglesOf(positions, corners)));
    corners.erase(corners.begin() + 6 * (rows / 2 * columns),
                  corners.begin() + 6 * (rows / 2 * columns) + 6);
    EXPECT_FALSE(isClosedSurface(positions, corners));
}

}  // namespace
