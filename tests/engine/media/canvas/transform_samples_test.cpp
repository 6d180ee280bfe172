// The runs of pixels whose samples lie inside the source are found with one division per
// transformation and additions after it: each case here is checked row by row against the
// plain test of every pixel.
#include "media/canvas/transform_samples.h"

#include <gtest/gtest.h>

namespace {

using namespace transform_samples;

// One in fixed point with 32 fraction bits, so one / 2 is 0.5.
constexpr Fixed one = Fixed(1) << 32;

// The pixels of [0, count) at which the value lies in [low, high), which must be one run.
PixelRun plainRun(Fixed start, Fixed step, Fixed low, Fixed high, int count) {
    PixelRun run{0, 0};
    bool seen = false;
    for (int j = 0; j < count; ++j) {
        // The value that pixel j samples in this row.
        const Fixed value = start + j * step;
        if (value < low || value >= high) continue;
        if (!seen) run.first = j;
        // Any inside pixel after the first must extend the run, so a gap fails here.
        EXPECT_TRUE(!seen || run.end == j) << "not one run at " << j;
        seen = true;
        run.end = j + 1;
    }
    return seen ? run : PixelRun{0, 0};
}

// start is row 0's value at pixel 0. rowStep is added for each row and step for each pixel. The
// source covers [low, high).
struct RunCase {
    const char* name;
    Fixed start, rowStep, step, low, high;
};

// Identity samples 0.5 to 9.5, giving the run [0, 10). "An end exactly on high" reaches 3.0 at j =
// 6, which is excluded. "Steps of one unit" works in raw units with no fraction. "Far away" never
// gets near the source within 60 rows, so every row must come out empty.
const RunCase runCases[] = {
    {"identity", one / 2, 0, one, 0, 10 * one},
    {"left of the source", -7 * one / 2, one / 3, one, 0, 10 * one},
    {"walking backwards", 9 * one + one / 2, -one / 7, -one, 0, 10 * one},
    {"slow steps", one / 4, one / 5, one / 9, -one, 3 * one},
    {"slow steps backwards", 3 * one, -one / 5, -one / 9, -one, 3 * one},
    {"a step wider than the source", -5 * one, one, 7 * one, 0, 4 * one},
    {"no step, moving rows", -2 * one, one / 2, 0, 0, 2 * one},
    {"an end exactly on high", 0, one, one / 2, 0, 3 * one},
    {"an end exactly on low", 4 * one, -one, -one / 2, one, 5 * one},
    {"steps of one unit", -40, 3, 1, 0, 60},
    {"far away", Fixed(1) << 58, -(Fixed(1) << 45), -(Fixed(1) << 45), 0, 100 * one},
};

TEST(CoordinateRun, EveryRowMatchesThePlainTestOfEachPixel) {
    constexpr int width = 41, rows = 60;
    for (const RunCase& c : runCases) {
        // The run is moved one row with next(), matching start + i * rowStep in the model.
        CoordinateRun run(c.start, c.rowStep, c.step, c.low, c.high);
        for (int i = 0; i < rows; ++i, run.next()) {
            const PixelRun expected =
                plainRun(c.start + i * c.rowStep, c.step, c.low, c.high, width);
            const PixelRun found = run.run(width);
            // An empty run's bounds are not fixed, so only emptiness is checked.
            if (expected.first == expected.end) {
                EXPECT_TRUE(found.empty()) << c.name << ", row " << i;
                continue;
            }
            EXPECT_EQ(found.first, expected.first) << c.name << ", row " << i;
            EXPECT_EQ(found.end, expected.end) << c.name << ", row " << i;
        }
    }
}

// The quotient is kept across rows by adding k each time, and it must stay floored for any sign of
// n and k.
TEST(RowQuotient, FloorsEveryRowsQuotient) {
    struct QuotientCase {
        Fixed n, k, d;
    };
    const QuotientCase cases[] = {{7, 3, 5},
                                  {-7, 3, 5},
                                  {7, -3, 5},
                                  {-7, -3, 5},
                                  {0, 5, 5},
                                  {-1, -1, 1},
                                  {one + 3, -one / 3, one / 7}};
    for (const QuotientCase& c : cases) {
        RowQuotient quotient(c.n, c.k, c.d);
        for (int i = 0; i < 50; ++i, quotient.next()) {
            const Fixed n = c.n + i * c.k;
            // This floors C++'s truncating division for a positive d. -7 / 5 truncates to -1, the
            // remainder -2 is negative, so the result is -2.
            const Fixed floored = n / c.d - (n % c.d < 0 ? 1 : 0);
            ASSERT_EQ(quotient.value(), floored)
                << c.n << " + " << i << " * " << c.k << " / " << c.d;
        }
    }
}

} // namespace
