// Vertex normals of a 3DS model, and the faces and texture coordinates construction makes
// safe to draw.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/models/model_3ds_fixture.h"

namespace {

// The tolerance allows for float rounding in the normalisation. A NaN fails the comparison as
// well, so a division by a zero length cannot pass unnoticed.
void expectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

}  // namespace

TEST_F(Model3dsTest, FlatSquareHasTheSameUpNormalAtAllFourVertices) {
    Mesh3dsSpec square = {
        "square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}, {}, ""};
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({square}, {}));

    ASSERT_EQ(model->objects[0].normals.size(), 4u);
    for (const Vector3& n : model->objects[0].normals) expectVector(n, 0, 0, 1);
}

// The first face gives (2,0,0) x (0,2,0) = (0,0,4) and the second (0,0,1) x (1,0,0) = (0,1,0).
// Their sum at vertex 0 is (0,1,4), of length sqrt(17). Normalising each face before adding would
// give equal y and z parts instead. Vertices 1 and 3 belong to one face each and take its
// direction unchanged.
TEST_F(Model3dsTest, SharedVertexNormalWeighsEachFaceByItsArea) {
    // Face vectors (0, 0, 4) and (0, 1, 0) meet at vertex 0.
    Mesh3dsSpec corner = {"corner",
                          {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}},
                          {{0, 1, 2}, {0, 3, 4}},
                          {},
                          ""};
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({corner}, {}));

    const std::vector<Vector3>& normals = model->objects[0].normals;
    expectVector(normals[0], 0, 1 / std::sqrt(17.0f), 4 / std::sqrt(17.0f));
    expectVector(normals[1], 0, 0, 1);
    expectVector(normals[3], 0, 1, 0);
}

// The expected normals are worked out again by brute force in double precision: for each vertex,
// the cross products of the faces that use it are added up and normalised once at the end. The sum
// is divided by its length without a check, so a vertex added to the fan must belong to a face and
// its sum must not cancel out.
TEST_F(Model3dsTest, NormalsEqualTheNormalisedSumOverEveryFaceUsingTheVertex) {
    // A small fan with uneven triangles, each vertex used by a different set of faces.
    Mesh3dsSpec fan = {"fan",
                       {{0, 0, 0}, {3, 0, 0}, {1, 2, 0.5f}, {-1, 1, 2}, {0, -2, 1}, {2, 2, -1}},
                       {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 5, 2}, {2, 5, 3}},
                       {},
                       ""};
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({fan}, {}));

    const MeshObject& object = model->objects[0];
    for (int v = 0; v < object.vertexCount; ++v) {
        double s[3] = {0, 0, 0};
        for (const auto& f : fan.faces) {
            // Faces that do not touch this vertex add nothing to its sum.
            if (f[0] != v && f[1] != v && f[2] != v) continue;
            const Vector3 &a = fan.vertices[f[0]], &b = fan.vertices[f[1]], &c = fan.vertices[f[2]];
            double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z},
                   w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
            s[0] += u[1] * w[2] - u[2] * w[1];
            s[1] += u[2] * w[0] - u[0] * w[2];
            s[2] += u[0] * w[1] - u[1] * w[0];
        }
        double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        expectVector(object.normals[v], static_cast<float>(s[0] / length),
                     static_cast<float>(s[1] / length), static_cast<float>(s[2] / length));
    }
}

TEST_F(Model3dsTest, VerticesWithoutAUsableNormalGetZero) {
    // Vertices 4, 5 and 6 lie on one line and the last face names vertex 4 twice, so both cross
    // products are zero. Normalising such a sum would divide by zero; a zero vector is expected
    // instead.
    Mesh3dsSpec mesh = {
        "mesh",
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
        {{0, 1, 2}, {4, 5, 6}, {4, 4, 5}},  // the last two are degenerate
        {},
        ""};
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({mesh}, {}));

    const std::vector<Vector3>& normals = model->objects[0].normals;
    expectVector(normals[0], 0, 0, 1);
    expectVector(normals[3], 0, 0, 0);  // used by no face
    expectVector(normals[4], 0, 0, 0);  // only degenerate faces
    expectVector(normals[6], 0, 0, 0);
}

TEST_F(Model3dsTest, FacesNamingVerticesBeyondTheListAreDroppedAndTheRestKept) {
    // Four vertices allow the indices 0 to 3. Index 4 is just past the end, and 65535 is the
    // largest a 16-bit index can hold, which would turn into -1 if it were read as signed.
    Mesh3dsSpec mesh = {"mesh",
                        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                        {{0, 1, 2}, {0, 2, 4}, {65535, 0, 1}, {0, 2, 3}},
                        {},
                        ""};
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({mesh}, {}));

    const MeshObject& object = model->objects[0];
    ASSERT_EQ(object.faceCount, 2);
    // The kept faces close up in file order, so the fourth face of the file becomes faces[1].
    EXPECT_EQ(object.faces[0].indices, (std::array<std::int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(object.faces[1].indices, (std::array<std::int32_t, 3>{0, 2, 3}));
    for (const Vector3& n : object.normals) expectVector(n, 0, 0, 1);
}

TEST_F(Model3dsTest, MappingListShorterThanTheVerticesIsFilledUpWithZero) {
    Mesh3dsSpec mesh = squareMesh("box", "");
    // Two pairs for four vertices: the stored pairs stay with vertices 0 and 1, and vertices 2 and
    // 3 get (0, 0). Drawing can then take a coordinate for each vertex without running past the
    // list.
    mesh.texCoords = {{0.5f, 0.25f}, {1, 1}};
    std::unique_ptr<Model3ds> model = build(encodeModel3ds({mesh}, {}));

    const MeshObject& object = model->objects[0];
    ASSERT_EQ(object.texCoordCount, 4);
    EXPECT_FLOAT_EQ(object.texCoords[0].u, 0.5f);
    EXPECT_FLOAT_EQ(object.texCoords[1].v, 1.0f);
    EXPECT_FLOAT_EQ(object.texCoords[2].u, 0.0f);
    EXPECT_FLOAT_EQ(object.texCoords[3].v, 0.0f);
}
