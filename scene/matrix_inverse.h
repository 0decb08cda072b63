// Inverse of a general 4x4 matrix by Gauss-Jordan elimination in single precision.
#pragma once

#include "core/vector.h"

// output receives the inverse of input, or the identity when a pivot is zero and cannot be
// replaced by a row below it (a singular input).
void invertMatrix(const Matrix4& input, Matrix4& output);
