// The HUD number format: four significant digits rounded half away from zero, plain for
// exponents -1 to 3, otherwise with a three-digit exponent; trailing fraction zeros dropped.
#include "scene/hud_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string format(double value) {
    char text[30];
    formatHudNumber(value, text, sizeof text);
    return text;
}

struct NumberCase {
    double value;
    const char* text;
};

const NumberCase cases[] = {
    // The examples of the format.
    {200, "200."},
    {8, "8."},
    {62.5, "62.5"},
    {0.5, "0.5"},
    {-0.5, "-0.5"},
    {12345, "1.235e+004"},
    {0.05f, "5.e-002"},
    // Plain notation, every exponent from -1 to 3.
    {0.1f, "0.1"},
    {0.12345, "0.1235"},
    {1.5, "1.5"},
    {3.14159, "3.142"},
    {12.5, "12.5"},
    {99.99, "99.99"},
    {123.4, "123.4"},
    {1000, "1000."},
    {1234, "1234."},
    {9999, "9999."},
    {1234.5, "1235."},  // an exact tie goes away from zero
    {-1234.5, "-1235."},
    {0.25, "0.25"},
    {2.0005, "2.001"},  // just above the tie as a double
    {128, "128."},
    // Exponent notation.
    {10000, "1.e+004"},
    {12340, "1.234e+004"},
    {-12345, "-1.235e+004"},
    {1e-5f, "1.e-005"},
    {0.01, "1.e-002"},
    {0.0123, "1.23e-002"},
    {0.09999, "9.999e-002"},
    {1e20, "1.e+020"},
    {1e-300, "1.e-300"},
    {3.4028234663852886e38, "3.403e+038"},
    // Rounding that carries into a new digit takes the exponent of the rounded value.
    {9999.5, "1.e+004"},
    {9999.6, "1.e+004"},
    {99.996, "100."},
    {0.099996, "0.1"},
    {0.0099996, "1.e-002"},
    {9.9996, "10."},
    // Zero has no leading digit: it is a plain number with exponent 0.
    {0.0, "0."},
    {-0.0, "-0."},
    // Non-finite values (a frame timed at zero seconds gives an infinite rate).
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
};

TEST(FormatHudNumber, WritesTheTableOfValues) {
    for (const NumberCase& c : cases) EXPECT_EQ(format(c.value), c.text) << c.value;
}

TEST(FormatHudNumber, FloatValuesAreRoundedOnTheirExactDecimalValue) {
    // 0.1235f is 0.12349999696..., below the tie; 1.0005f is 1.00049996..., below it too.
    EXPECT_EQ(format(0.1235f), "0.1235");
    EXPECT_EQ(format(0.12345f), "0.1235");  // 0.123450003...
    EXPECT_EQ(format(1.0005f), "1.");
}

TEST(FormatHudNumber, TruncatesToTheGivenSize) {
    char text[6];
    formatHudNumber(-12345, text, sizeof text);
    EXPECT_STREQ(text, "-1.23");
}

}  // namespace
