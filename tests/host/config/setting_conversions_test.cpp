/*
 * Table-driven checks of the free functions that turn setting texts into slider positions,
 * booleans, 16-bit numbers and colours, and booleans back into switch texts. Each case table pairs
 * an input text with the expected result, and std::nullopt means the text is refused. Every loop
 * streams the quoted input into the failure message, so a failing row names itself.
 */
#include "config/setting_conversions.h"

#include <gtest/gtest.h>

namespace {

struct PositionCase {
    const char* text;
    std::optional<std::int32_t> position;
};

// Positions round toward negative infinity, so "-0.5" gives -1, not 0. Surrounding spaces and
// exponents are accepted, and values past the 32-bit range saturate instead of being refused. Only
// empty text or text with trailing non-number characters yields nullopt.
TEST(SliderPosition, RoundsDownKeepsTo32BitsAndRefusesWhatIsNoNumber) {
    // The minimum is spelled -2147483647 - 1 because 2147483648 alone does not fit an int literal,
    // so negating it would give a wider type.
    const PositionCase cases[] = {
        {"25.9", 25},
        {"-0.5", -1},
        {"12.9", 12},
        {"999.5", 999},
        {" 7 ", 7},
        {"1e3", 1000},
        {"-2147483648", -2147483647 - 1},
        {"2147483647.9", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648.5", -2147483647 - 1},
        {"1e300", 2147483647},
        {"-1e300", -2147483647 - 1},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const PositionCase& c : cases)
        EXPECT_EQ(sliderPosition(c.text), c.position) << '"' << c.text << '"';
}

// Ties go to the even neighbour: 10.5 gives 10, 11.5 gives 12, -0.5 gives 0 and -1.5 gives -2.
// 2147483647.5 rounds to 2147483648 and then saturates back to the maximum.
TEST(RoundedSliderPosition, TakesTheNearestWholeNumberHalvesToEven) {
    const PositionCase cases[] = {
        {"10.5", 10},
        {"11.5", 12},
        {"30.4", 30},
        {"-0.5", 0},
        {"-1.5", -2},
        {" 7 ", 7},
        {"2147483647.4", 2147483647},
        {"2147483647.5", 2147483647},
        {"-2147483648.5", -2147483647 - 1},
        {"-1e300", -2147483647 - 1},
        {"x", std::nullopt},
        {"", std::nullopt},
    };
    for (const PositionCase& c : cases)
        EXPECT_EQ(roundedSliderPosition(c.text), c.position) << '"' << c.text << '"';
}

struct BooleanCase {
    const char* text;
    std::optional<bool> value;
};

// The words match in any case, with spaces trimmed. A number is true when it is nonzero, so "0.5"
// is true and " 0.0 " is false. Partial words like "Truth" and numbers with trailing text are
// refused.
TEST(BooleanValue, ReadsTheWordsInAnyCaseAndNumbersAsNonZero) {
    const BooleanCase cases[] = {
        {"True", true},
        {"TRUE", true},
        {" true ", true},
        {"False", false},
        {"fAlSe", false},
        {"1", true},
        {"-1", true},
        {"0.5", true},
        {"0", false},
        {" 0.0 ", false},
        {"", std::nullopt},
        {"yes", std::nullopt},
        {"Truth", std::nullopt},
        {"1x", std::nullopt},
    };
    for (const BooleanCase& c : cases)
        EXPECT_EQ(booleanValue(c.text), c.value) << '"' << c.text << '"';
}

struct LeadingCase {
    const char* text;
    double number;
};

// Unlike sliderPosition, this never refuses. It reads the numeric prefix, skipping whitespace
// inside it ("1 2 3" gives 123), and returns 0 when there is none. A "d" acts as an exponent
// marker ("2d1" gives 20), a dangling "3e" stops at 3, and underflow gives 0.
TEST(LeadingNumber, ReadsTheNumberAtTheStartAndZeroWithoutOne) {
    const LeadingCase cases[] = {
        {"128abc", 128}, {"abc", 0},     {"", 0},        {" 255", 255}, {"200.5", 200.5},
        {"-5", -5},      {"1 2 3", 123}, {"\t4\n2", 42}, {".5x", 0.5},  {"1e2", 100},
        {"2d1", 20},     {"3e", 3},      {"--1", 0},     {"+7", 7},     {"1e-999", 0},
    };
    for (const LeadingCase& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.number) << '"' << c.text << '"';
    // An overflowing prefix still yields a number, which roundToInt16 then refuses.
    EXPECT_FALSE(roundToInt16(leadingNumber("1e999")));
}

TEST(RoundToInt16, HalvesGoToTheEvenNeighbourAndOverflowIsRefused) {
    EXPECT_EQ(roundToInt16(200.5), 200);
    EXPECT_EQ(roundToInt16(201.5), 202);
    EXPECT_EQ(roundToInt16(-2.5), -2);
    EXPECT_EQ(roundToInt16(32767.4), 32767);
    EXPECT_EQ(roundToInt16(-32768.5), -32768);
    EXPECT_FALSE(roundToInt16(32767.5));
    EXPECT_FALSE(roundToInt16(-32769));
}

// Colour is R + G*256 + B*65536. Each component goes through leadingNumber and half-even rounding,
// then is clamped to 0..255: "201.5" gives 202, "300" gives 255, "-4" gives 0. "40000" fails
// roundToInt16 before any clamping.
TEST(ColourFromTexts, ComposesClampedComponentsWithRedLowest) {
    EXPECT_EQ(colourFromTexts("255", "0", "0"), 255);
    EXPECT_EQ(colourFromTexts(" 18", " 52", " 86"), 18 + 52 * 256 + 86 * 65536);
    EXPECT_EQ(colourFromTexts("128abc", "abc", "201.5"), 128 + 202 * 65536);
    EXPECT_EQ(colourFromTexts("300", "-4", "255"), 255 + 255 * 65536);
    EXPECT_FALSE(colourFromTexts("0", "40000", "0"));
}

// Unlike booleanValue, only the exact case-sensitive word with no spaces counts as ticked.
TEST(SwitchTexts, OnlyTheExactWordTicks) {
    EXPECT_TRUE(isTrueText("True"));
    for (const char* text : {"true", "TRUE", " True", "1", ""})
        EXPECT_FALSE(isTrueText(text)) << text;
    EXPECT_EQ(switchText(true), "True");
    EXPECT_EQ(switchText(false), "False");
}

} // namespace
