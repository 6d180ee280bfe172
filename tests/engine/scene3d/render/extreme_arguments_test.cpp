// 3D commands given values at the edges of their ranges (extreme_cases.h).

#include "command_test_support.h"
#include "extreme_cases.h"

#include <climits>

namespace {

// A camera with the viewport, and a frame rendered through it.
void renderThroughViewport(int x, int y, int width, int height) {
    const int camera = call<int>("CreateCamera", 0);
    call("CameraViewport", camera, x, y, width, height);
    call("RenderWorld", 1.0f);
}

const ExtremeCase cases[] = {
    {"Camera viewports whose far edges lie past the ends of the integers",
     [] {
         renderThroughViewport(INT_MAX, INT_MAX, 8, 8);
         renderThroughViewport(100, 50, INT_MAX, INT_MAX);
         renderThroughViewport(INT_MIN, INT_MIN, -1, -1);
         renderThroughViewport(103, -INT_MAX, 1, 4);
         renderThroughViewport(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
     }},
};

class Extreme3DArguments : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(Extreme3DArguments, RunToTheirEnd) { expectRunsToItsEnd(GetParam(), open3DMode); }

// The same on the GL device that programs draw on, which turns viewports into GL's
// rectangles.
TEST_P(Extreme3DArguments, RunToTheirEndOnTheGlDevice) {
    expectRunsToItsEnd(GetParam(), [] { call("Graphics3D", 160, 120, 0, 2); });
}

INSTANTIATE_TEST_SUITE_P(Cases, Extreme3DArguments, ::testing::ValuesIn(cases), extremeCaseName);

} // namespace
