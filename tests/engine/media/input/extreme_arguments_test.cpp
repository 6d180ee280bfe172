// Input commands given values at the edges of their ranges (extreme_cases.h).

#include "extreme_cases.h"

#include <climits>

namespace {

const ExtremeCase cases[] = {
    {"Mouse speeds after moves to the ends of the integers",
     [] {
         // Each move jumps the mouse to an end of the int range, and each speed read measures that
         // jump; the case passes if the program runs to its end in the 160 x 120 window it opens
         // first.
         call("MoveMouse", 6, INT_MIN);
         call<int>("MouseYSpeed");
         call("MoveMouse", INT_MAX, INT_MAX);
         call<int>("MouseXSpeed");
         call<int>("MouseYSpeed");
         call("MoveMouse", INT_MIN, 0);
         call<int>("MouseXSpeed");
     }},
};

class ExtremeInputArguments : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeInputArguments, RunToTheirEnd) {
    expectRunsToItsEnd(GetParam(), [] { call("Graphics", 160, 120, 0, 2); });
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeInputArguments, ::testing::ValuesIn(cases), extremeCaseName);

} // namespace
