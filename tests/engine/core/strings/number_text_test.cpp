/*
 * Tests number text conversion. floatToString gives six significant digits, in fixed form with at
 * least one decimal or in a form with a three-digit exponent. intToString gives plain decimal.
 * stringToInt and stringToFloat read the number at the start of a text and give 0 when there is
 * none.
 */
#include "core/strings/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Fixed form holds while the value, once rounded to six digits, stays below 1e8 and is not smaller
// than 0.001. Otherwise the exponent form is used, with a bare "1." when no further digit is
// needed. For example, 1234567 rounds to 123457, and a zero fills the seventh place: "1234570.0".
// 99999999 rounds up to 1e8 and so switches form.
TEST(FloatToString, FixedAndExponentForms) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "0.0"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {0.5f, "0.5"},
        {0.001f, "0.001"}, // lies just below 0.001: rounding carries into the exponent
        {0.01f, "0.01"},
        {3.14159274f, "3.14159"},
        {99999.99f, "100000.0"},
        {123456.0f, "123456.0"},
        {1234567.0f, "1234570.0"},
        {1234565.0f, "1234570.0"}, // an exact tie rounds away from zero
        {12345678.0f, "12345700.0"},
        {-12345678.0f, "-12345700.0"},
        {99999999.0f, "1.e+008"},
        {123456789.0f, "1.23457e+008"},
        {1000000000.0f, "1.e+009"},
        {15000000000.0f, "1.5e+010"},
        {0.0001f, "1.e-004"},
        {-0.00015f, "-1.5e-004"},
        {3.40282347e38f, "3.40282e+038"},
        {1e-40f, "9.99995e-041"}, // subnormal
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(floatToString(c.value), c.text) << c.text;
}

TEST(IntToString, DecimalWithSign) {
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-42), "-42");
    EXPECT_EQ(intToString(INT_MAX), "2147483647");
    EXPECT_EQ(intToString(INT_MIN), "-2147483648");
}

// Leading spaces and a sign are accepted. The integer reading stops at '.' or 'e', while the float
// reading takes them. Hex notation, "inf" and "nan" are not numbers here and give 0.
TEST(StringToNumber, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        int asInt;
        double asFloat;
    } cases[] = {
        {"12abc", 12, 12.0}, {"  -7", -7, -7.0},   {"+3.75", 3, 3.75}, {"-.5", 0, -0.5},
        {"1e3", 1, 1000.0},  {"2.5E-1x", 2, 0.25}, {"", 0, 0.0},       {"abc", 0, 0.0},
        {"0x10", 0, 0.0},    {"inf", 0, 0.0},      {"nan", 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringToInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(stringToFloat(c.text), c.asFloat) << c.text;
    }
}

} // namespace
