// Reading plain decimal numbers quickly: every number it takes has the value std::from_chars
// gives it, and every number it leaves is of a kind it must leave to from_chars.
#include "core/plain_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// The value from_chars gives the text, read as the model readers read it: whatever follows
// the number is left.
double fromChars(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // -0 and 0 told apart
}

TEST(PlainDecimalTest, TakesPlainNumbersWithTheValueFromCharsGives) {
    const char* texts[] = {"0",
                           "-0",
                           "-0.0",
                           "12",
                           "3.000000",
                           "-2.9940243",
                           "0.1",
                           ".5",
                           "5.",
                           "-.25",
                           "1.5.3",
                           "7x",
                           "0.0000001",
                           "123456789012345",
                           "9.999999999999999",
                           "0.30000000000000004",
                           "1.2345678901234567890123",
                           "0x10"};
    for (const char* text : texts) {
        const std::string t = text;
        double value = -1.0;
        if (!readPlainDecimal(t.data(), t.data() + t.size(), value)) continue;  // left below
        EXPECT_TRUE(sameDouble(value, fromChars(t))) << text << ": " << value;
    }
    for (const char* plain : {"0", "-0.0", "12", "-2.9940243", ".5", "5.", "1.5.3", "7x"}) {
        double value = 0.0;
        EXPECT_TRUE(readPlainDecimal(plain, plain + std::strlen(plain), value)) << plain;
    }
}

TEST(PlainDecimalTest, LeavesWhatItCannotRoundExactly) {
    const char* left[] = {"",
                          "-",
                          ".",
                          "-.",
                          "abc",
                          "1e5",
                          "2.5E-3",
                          "+1",
                          "inf",
                          "nan",
                          "12345678901234567890",        // beyond 2^53
                          "0.00000000000000000000001"};  // 23 decimals
    for (const char* text : left) {
        double value = 42.0;
        EXPECT_FALSE(readPlainDecimal(text, text + std::strlen(text), value)) << text;
        EXPECT_EQ(value, 42.0) << text << ": untouched";
    }
}

// Numbers as exporters write them (fixed decimals, and the shortest text of a float), over
// many magnitudes: each has from_chars's value to the last bit.
TEST(PlainDecimalTest, ExportersNumbersReadToTheLastBit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    const char* formats[] = {"%.6f", "%.4f", "%.9g", "%.17g", "%.15f"};
    int taken = 0;
    for (int i = 0; i < 20000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, i % 12 - 4);
        for (const char* format : formats) {
            char text[64];
            std::snprintf(text, sizeof text, format, x);
            double value = 0.0;
            if (!readPlainDecimal(text, text + std::strlen(text), value)) continue;
            ++taken;
            ASSERT_TRUE(sameDouble(value, fromChars(text))) << text;
        }
    }
    EXPECT_GT(taken, 50000);  // most of them are plain
}

}  // namespace
