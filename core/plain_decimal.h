// Reading the plain decimal numbers that model files are full of ("-0.5", "12", "3.000000")
// quickly, with exactly the value std::from_chars gives them. A number of at most 15 or so
// digits and 22 decimals is an integer and a power of ten that are both exact in a double, so
// one division rounds it correctly, as from_chars rounds it. Anything else (an exponent, more
// digits, no digits at all) is left to the caller's slower reader.
#pragma once

#include <cstdint>

// The number that starts at `from` and ends before `to` or at its first character that is no
// part of it: an optional '-', digits, optionally a '.' and more digits, at least one digit in
// all. False, with `value` untouched, where the number is not of that plain kind or is
// followed by an exponent.
inline bool readPlainDecimal(const char* from, const char* to, double& value) {
    // Below this, one more digit keeps the integer under 2^53, exact in a double.
    constexpr std::uint64_t mostDigits = (std::uint64_t{1} << 53) / 10;
    constexpr int mostDecimals = 22;
    static constexpr double powersOfTen[mostDecimals + 1] = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = from < to && *from == '-';
    if (negative) ++from;
    std::uint64_t digits = 0;
    int decimals = 0;
    bool any = false;
    auto isDigit = [](char c) { return static_cast<unsigned>(c - '0') < 10u; };
    for (; from < to && isDigit(*from); ++from, any = true) {
        if (digits >= mostDigits) return false;
        digits = 10 * digits + static_cast<std::uint64_t>(*from - '0');
    }
    if (from < to && *from == '.') {
        for (++from; from < to && isDigit(*from); ++from, any = true, ++decimals) {
            if (digits >= mostDigits || decimals == mostDecimals) return false;
            digits = 10 * digits + static_cast<std::uint64_t>(*from - '0');
        }
    }
    if (!any || (from < to && (*from == 'e' || *from == 'E'))) return false;
    const double magnitude = static_cast<double>(digits) / powersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}
