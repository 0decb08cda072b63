// The 4x4 inverse: exact answers for known matrices, the identity for singular ones, and the
// product with the input for general regular matrices.
#include "scene/matrix_inverse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

struct InverseCase {
    const char* name;
    Matrix4 input;
    Matrix4 expected;
};

const InverseCase exactCases[] = {
    {"identity", identityMatrix, identityMatrix},
    {"look-at from (0, 0, 8) along -z",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -8, 1},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 8, 1}},
    {"zero first pivot exchanged with the next row",
     {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"zero first pivot exchanged with the last row",
     {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0},
     {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
    {"zero third pivot exchanged",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}},
    {"zero matrix", {}, identityMatrix},
    {"second group twice the first",
     {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1},
     identityMatrix},
    {"last pivot zero", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, identityMatrix},
    {"scale",
     {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1},
     {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}},
    {"translation",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -2, 5, 1},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 2, -5, 1}},
    {"quarter turn about z",
     {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
};

TEST(InvertMatrix, GivesTheKnownInverses) {
    for (const InverseCase& c : exactCases) {
        Matrix4 output{};
        invertMatrix(c.input, output);
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(output[i], c.expected[i]) << c.name << ", element " << i;
        }
    }
}

float largest(const Matrix4& m) {
    float size = 0;
    for (float entry : m) size = std::max(size, std::fabs(entry));
    return size;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * column + k];
            product[4 * column + row] = sum;
        }
    }
    return product;
}

// Rotation by `degrees` about a unit axis, then a translation, in OpenGL's column order.
Matrix4 rigid(float degrees, float ax, float ay, float az, float tx, float ty, float tz) {
    float a = degrees * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a), t = 1 - c;
    return {t * ax * ax + c,
            t * ax * ay + s * az,
            t * ax * az - s * ay,
            0,
            t * ax * ay - s * az,
            t * ay * ay + c,
            t * ay * az + s * ax,
            0,
            t * ax * az + s * ay,
            t * ay * az - s * ax,
            t * az * az + c,
            0,
            tx,
            ty,
            tz,
            1};
}

TEST(InvertMatrix, ProductWithRegularInputIsTheIdentity) {
    const Matrix4 inputs[] = {
        rigid(30, 1, 0, 0, 0, 0, -8),
        rigid(-75, 0, 1, 0, 2, 3, 4),
        rigid(123, 0.6f, 0.0f, 0.8f, -5, 1, 14),
        rigid(90, 0, 0, 1, 0, 0, 0),
        {2, 1, 0, 3, 0, 1, 4, 1, 5, 0, 1, 2, 1, 1, 1, 1},  // general, needs no exchange
        {0, 2, 1, 0, 1, 0, 0, 3, 0, 0, 2, 1, 4, 1, 0, 0},  // general, first pivot exchanged
    };
    for (const Matrix4& m : inputs) {
        Matrix4 inverse{};
        invertMatrix(m, inverse);
        Matrix4 product = multiply(m, inverse);
        // Each entry of the product sums four float products of entries as large as those of
        // the two matrices, so its rounding grows with them (a translation of 14 units meets
        // one of 14 in the inverse); a wrong inverse is off by far more.
        float tolerance = std::max(1e-5f, 16 * FLT_EPSILON * largest(m) * largest(inverse));
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], identityMatrix[i], tolerance) << i;
    }
}

TEST(InvertMatrix, OutputMayBeTheInput) {
    Matrix4 m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -8, 1};
    invertMatrix(m, m);
    EXPECT_FLOAT_EQ(m[14], 8.0f);
}

}  // namespace
