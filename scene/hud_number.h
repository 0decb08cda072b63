// The number format of the two HUD lines: four significant digits, plain or with a
// three-digit exponent, trailing fraction zeros dropped and the decimal point kept.
#pragma once

#include <cstddef>

// Writes the text of `value` into `out` (at most size - 1 characters and a zero byte).
// Examples: 200 -> "200.", 62.5 -> "62.5", -0.5 -> "-0.5", 12345 -> "1.235e+004",
// 0.05 -> "5.e-002".
void formatHudNumber(double value, char* out, std::size_t size);
