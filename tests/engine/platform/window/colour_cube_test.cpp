/*
 * Checks colour cube sizing for a colour map: how many levels per channel fit, the intensity of
 * each level, and which map cell is nearest to a wanted colour.
 */
#include "platform/window/colour_cube.h"

#include <gtest/gtest.h>

TEST(ColourCube, AsManyLevelsAsTheMapHasRoomFor) {
    // Levels is the largest n with n³ no more than cells. For 256, 6³ = 216 fits and 7³ = 343 does
    // not; 215 falls back to 5.
    const std::pair<int, int> cases[] = {{256, 6}, {216, 6}, {215, 5}, {27, 3},
                                         {26, 2},  {16, 2},  {8, 2},   {4096, 16}};
    for (const auto& [cells, levels] : cases) EXPECT_EQ(cubeLevelsFor(cells), levels) << cells;
}

TEST(ColourCube, LevelsSpreadEvenlyFromBlackToFull) {
    EXPECT_EQ(cubeLevelIntensity(0, 6), 0);
    // Level i of n is i × 65535 / (n − 1): 3 × 65535 / 5 = 39321.
    EXPECT_EQ(cubeLevelIntensity(3, 6), 39321);
    EXPECT_EQ(cubeLevelIntensity(5, 6), 65535);
    EXPECT_EQ(cubeLevelIntensity(1, 2), 65535);
}

TEST(ColourCube, NearestColourOfAMap) {
    const std::vector<CellColour> map = {
        {0, 0, 0}, {65535, 65535, 65535}, {60000, 0, 0}, {30000, 30000, 30000}, {60000, 0, 0}};
    struct Case {
        CellColour wanted;
        size_t nearest;
    };
    // Cells 2 and 4 are the same colour; on a tie the lower index wins.
    const Case cases[] = {
        {{65535, 0, 0}, 2}, // the first of two equally near cells
        {{0, 0, 10000}, 0},
        {{40000, 40000, 40000}, 3},
        {{65535, 60000, 65535}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nearest);
        EXPECT_EQ(nearestColour(map, c.wanted), c.nearest);
    }
}
