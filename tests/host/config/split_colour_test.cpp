/*
 * Checks that splitColour breaks a packed colour number into red, green and blue texts, each with
 * a leading blank when not negative and a minus sign otherwise; a parameterised table feeds one
 * case to each run.
 */
#include "config/split_colour.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    std::int32_t colour;
    const char* red;
    const char* green;
    const char* blue;
};

class SplitColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SplitColour, GivesComponentTextsWithTheirSignPlace) {
    // Starting every text at "old" shows that each output is replaced rather than added to.
    std::string red = "old", green = "old", blue = "old";
    splitColour(GetParam().colour, red, green, blue);
    EXPECT_EQ(red, GetParam().red);
    EXPECT_EQ(green, GetParam().green);
    EXPECT_EQ(blue, GetParam().blue);
}

// The expected texts match colour % 256, colour / 256 % 256 and colour / 65536 under truncating
// division: 0x563412 gives 18, 52 and 86, and -65536 gives 0, 0 and -1.
INSTANTIATE_TEST_SUITE_P(Table, SplitColour,
                         ::testing::Values(ColourCase{255, " 255", " 0", " 0"},
                                           ColourCase{16777215, " 255", " 255", " 255"},
                                           ColourCase{0, " 0", " 0", " 0"},
                                           ColourCase{0x563412, " 18", " 52", " 86"},
                                           ColourCase{0xFF00, " 0", " 255", " 0"},
                                           ColourCase{-1, "-1", " 0", " 0"},
                                           ColourCase{-65536, " 0", " 0", "-1"}));

} // namespace
