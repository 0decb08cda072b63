// The HUD number format. The value is rounded to four significant digits, half away from
// zero on its exact decimal value (12345 gives 1.235e+004, where round-half-even would give
// 1.234). Its decimal exponent e, taken after that rounding, chooses the notation: for e from
// -1 to 3 plain decimals with 3 - e digits after the point, otherwise d.ddd, the letter e, a
// sign and at least three exponent digits. Then the trailing zeros of the fraction go; the
// point stays.
#include "scene/hud_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int significantDigits = 4;
constexpr int lowestPlainExponent = -1;
constexpr int highestPlainExponent = 3;
constexpr int exponentDigits = 3;
// Every double has a finite decimal expansion of at most 767 significant digits; asking for
// more than that gives all of them exactly, so the digits below are the value's own.
constexpr int exactPrecision = 770;

struct Rounded {
    char digits[significantDigits];  // '1'..'9' first, then '0'..'9'
    int exponent = 0;                // power of ten of the first digit
};

// The magnitude (positive, finite) rounded to four significant digits, half away from zero.
Rounded roundToFourDigits(double magnitude) {
    char text[exactPrecision + 16];
    auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                exactPrecision);
    // text is "d.ddd...de+XX": the first digit, the point, the fraction, then the exponent.
    std::string_view written(text, result.ptr - text);
    std::size_t e = written.find('e');
    Rounded r;
    r.digits[0] = written[0];
    for (int i = 1; i < significantDigits; ++i) r.digits[i] = written[i + 1];
    std::from_chars(written.data() + e + (written[e + 1] == '+' ? 2 : 1), result.ptr, r.exponent);

    // Any remainder from a fifth digit of 5 upwards is at least half a unit of the fourth.
    bool roundUp = written[significantDigits + 1] >= '5';
    for (int i = significantDigits - 1; roundUp && i >= 0; --i) {
        if (r.digits[i] == '9') {
            r.digits[i] = '0';
        } else {
            ++r.digits[i];
            roundUp = false;
        }
    }
    if (roundUp) {  // 9.9995 and up became 10.00: one digit more before the point
        r.digits[0] = '1';
        ++r.exponent;
    }
    return r;
}

// Appends characters to a bounded output, always leaving room for the final zero byte.
struct Writer {
    char* out;
    std::size_t size;
    std::size_t length = 0;

    void put(char c) {
        if (length + 1 < size) out[length++] = c;
    }
    void put(const char* text) {
        while (*text) put(*text++);
    }
    // Drops trailing zeros back to the decimal point, which stays.
    void dropTrailingZeros() {
        while (length > 0 && out[length - 1] == '0') --length;
    }
    void finish() {
        if (size > 0) out[length] = '\0';
    }
};

void writePlain(Writer& w, const Rounded& r) {
    if (r.exponent < 0) {  // e = -1: 0.dddd
        w.put('0');
        w.put('.');
        for (char d : r.digits) w.put(d);
    } else {
        int whole = r.exponent + 1;
        for (int i = 0; i < significantDigits; ++i) {
            if (i == whole) w.put('.');
            w.put(r.digits[i]);
        }
        if (whole == significantDigits) w.put('.');
    }
    w.dropTrailingZeros();
}

void writeExponential(Writer& w, const Rounded& r) {
    w.put(r.digits[0]);
    w.put('.');
    for (int i = 1; i < significantDigits; ++i) w.put(r.digits[i]);
    w.dropTrailingZeros();
    w.put('e');
    w.put(r.exponent < 0 ? '-' : '+');
    char exponent[8];
    auto end = std::to_chars(exponent, exponent + sizeof exponent, std::abs(r.exponent)).ptr;
    for (auto shown = end - exponent; shown < exponentDigits; ++shown) w.put('0');
    for (const char* c = exponent; c != end; ++c) w.put(*c);
}

}  // namespace

void formatHudNumber(double value, char* out, std::size_t size) {
    Writer w{out, size};
    if (std::signbit(value) && !std::isnan(value)) w.put('-');
    double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        w.put("nan");
    } else if (std::isinf(value)) {
        w.put("inf");
    } else if (magnitude == 0.0) {
        // Zero has no first significant digit; it is written as a plain number with
        // exponent 0, "0.000" without its zeros: "0." (and "-0." for a negative zero).
        w.put("0.");
    } else {
        Rounded r = roundToFourDigits(magnitude);
        if (r.exponent >= lowestPlainExponent && r.exponent <= highestPlainExponent) {
            writePlain(w, r);
        } else {
            writeExponential(w, r);
        }
    }
    w.finish();
}
