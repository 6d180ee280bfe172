// Graphics commands given values at the edges of their ranges (extreme_cases.h).

#include "core/boundary/object_handle.h"
#include "extreme_cases.h"
#include "media/canvas/font.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

#include <climits>

namespace {

// Each entry is a name and a body. The table feeds ValuesIn, and extremeCaseName turns each name
// into its test's name.
const ExtremeCase cases[] = {
    {"Text centred at the lowest and highest positions",
     [] {
         // Each Text call puts one coordinate at, or one step inside, an end of the int range, so
         // the centring arithmetic meets both ends.
         call("Text", 3, INT_MIN + 1, text("-3.5"), 1, 1);
         call("Text", INT_MIN + 1, 3, text("left"), 1, 0);
         call("Text", INT_MAX, INT_MAX, text("right"), 1, 1);
     }},
    {"LoadFont of a height far past the tallest face",
     [] {
         // A height of 16777216 and one of INT_MAX must both be refused with a zero handle instead
         // of building a face.
         EXPECT_EQ(call<int>("LoadFont", text("Liberation Sans"), 16777216, 0, 0, 0), 0);
         EXPECT_EQ(call<int>("LoadFont", text("Liberation Sans"), INT_MAX, 1, 1, 1), 0);
     }},
    {"GrabImage into an image whose handle lies at the ends of the integers",
     [] {
         const int image = call<int>("CreateImage", 2, 4, 2);
         // The image's handle is moved to the integer limits before each GrabImage, so the handle
         // offset reaches both ends of the range.
         call("HandleImage", image, INT_MIN, 38);
         call("GrabImage", image, 111, -3, 0);
         call("HandleImage", image, INT_MAX, INT_MAX);
         call("GrabImage", image, -5, -5, 1);
     }},
    {"ResizeImage of an image whose handle lies at the ends of the integers",
     [] {
         const int image = call<int>("CreateImage", 16, 16, 1);
         // Every transform, ResizeImage, ScaleImage with a negative factor and RotateImage, runs
         // with a handle at an integer limit.
         call("HandleImage", image, INT_MIN, 0);
         call("ResizeImage", image, 16.0f, 8.0f);
         call("HandleImage", image, 3, INT_MIN);
         call("ScaleImage", image, 2.0f, -1.0f);
         call("HandleImage", image, INT_MAX, INT_MAX);
         call("RotateImage", image, 90.0f);
     }},
    {"FreeFont of the mode's own font, which a freed font's handle can name again",
     [] {
         // Frees the handle of the mode's own default font. Text, Print and StringWidth must still
         // work afterwards, and StringWidth must give a positive width.
         call("FreeFont", handleOf(gx_graphics->getDefaultFont()));
         call("Text", 0, 0, text("still drawn"), 0, 0);
         call("Print", text("and printed"));
         EXPECT_GT(call<int>("StringWidth", text("abc")), 0);
     }},
};

class ExtremeGraphicsArguments : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeGraphicsArguments, RunToTheirEnd) {
    // Each case gets a lambda that opens 160 by 120 graphics, and expectRunsToItsEnd checks that
    // the case's body runs to its end.
    expectRunsToItsEnd(GetParam(), [] { call("Graphics", 160, 120, 0, 2); });
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeGraphicsArguments, ::testing::ValuesIn(cases),
                         extremeCaseName);

} // namespace
