// Gauss-Jordan inversion of a 4x4 matrix. The rows worked on are the groups of four
// consecutive floats (the matrix's columns in OpenGL's order); inverting those and writing
// them back group by group gives the inverse in the same order, since the inverse of a
// transpose is the transpose of the inverse.
//
// A row is exchanged only when the pivot in place is exactly zero, and the first nonzero
// candidate below wins; there is no tolerance and no largest-pivot search. The projector's
// captured matrix is a rigid look-at transform, for which this is exact enough.
#include "scene/matrix_inverse.h"

#include <array>
#include <utility>

namespace {

using Row = std::array<float, 8>;  // four of the matrix, four of the identity beside it

// Puts a row with a nonzero entry at `column` into place `at`, searching the rows below it in
// order. False when all of them are zero there.
bool findPivot(std::array<Row*, 4>& rows, int at) {
    if ((*rows[at])[at] != 0.0f) return true;
    for (int below = at + 1; below < 4; ++below) {
        if ((*rows[below])[at] != 0.0f) {
            std::swap(rows[at], rows[below]);
            return true;
        }
    }
    return false;
}

// Subtracts multiples of the pivot row from the rows below it. In the identity half, entries
// where the pivot row holds zero are skipped, since they would subtract nothing.
void eliminateBelow(std::array<Row*, 4>& rows, int at) {
    Row& pivot = *rows[at];
    for (int i = at + 1; i < 4; ++i) {
        Row& row = *rows[i];
        float factor = row[at] / pivot[at];
        for (int j = at + 1; j < 4; ++j) row[j] -= factor * pivot[j];
        for (int j = 4; j < 8; ++j) {
            if (pivot[j] != 0.0f) row[j] -= factor * pivot[j];
        }
    }
}

}  // namespace

void invertMatrix(const Matrix4& input, Matrix4& output) {
    std::array<Row, 4> storage{};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) storage[i][k] = input[4 * i + k];
        storage[i][4 + i] = 1.0f;
    }
    std::array<Row*, 4> rows = {&storage[0], &storage[1], &storage[2], &storage[3]};

    for (int at = 0; at < 2; ++at) {
        if (!findPivot(rows, at)) {
            output = identityMatrix;
            return;
        }
        eliminateBelow(rows, at);
    }
    if (!findPivot(rows, 2)) {
        output = identityMatrix;
        return;
    }
    Row& r0 = *rows[0];
    Row& r1 = *rows[1];
    Row& r2 = *rows[2];
    Row& r3 = *rows[3];
    // The last elimination step works on every entry, the zero ones included.
    float factor = r3[2] / r2[2];
    for (int j = 3; j < 8; ++j) r3[j] -= factor * r2[j];
    if (r3[3] == 0.0f) {
        output = identityMatrix;
        return;
    }

    // Back substitution on the identity half only; the left half is not needed any more.
    float s = 1.0f / r3[3];
    for (int j = 4; j < 8; ++j) r3[j] *= s;

    float g = r2[3];
    s = 1.0f / r2[2];
    for (int j = 4; j < 8; ++j) r2[j] = s * (r2[j] - r3[j] * g);
    g = r1[3];
    for (int j = 4; j < 8; ++j) r1[j] -= r3[j] * g;
    g = r0[3];
    for (int j = 4; j < 8; ++j) r0[j] -= r3[j] * g;

    g = r1[2];
    s = 1.0f / r1[1];
    for (int j = 4; j < 8; ++j) r1[j] = s * (r1[j] - r2[j] * g);
    g = r0[2];
    for (int j = 4; j < 8; ++j) r0[j] -= r2[j] * g;

    g = r0[1];
    s = 1.0f / r0[0];
    for (int j = 4; j < 8; ++j) r0[j] = s * (r0[j] - r1[j] * g);

    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) output[4 * i + k] = (*rows[i])[4 + k];
    }
}
