// Graphics commands given values at the edges of their ranges, as a program may pass
// them: each case must run to its end, with a debugger attached and without, on the
// engine built with the sanitizers (an overflow or a stray access ends the test binary).

#include "command_calls.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <string>

namespace {

struct ExtremeCase {
    const char* name;
    std::function<void()> body;
};

const ExtremeCase cases[] = {
    {"Text centred at the lowest and highest positions",
     [] {
         call("Text", 3, INT_MIN + 1, text("-3.5"), 1, 1);
         call("Text", INT_MIN + 1, 3, text("left"), 1, 0);
         call("Text", INT_MAX, INT_MAX, text("right"), 1, 1);
     }},
    {"LoadFont of a height far past the tallest face",
     [] {
         EXPECT_EQ(call<int>("LoadFont", text("Liberation Sans"), 16777216, 0, 0, 0), 0);
         EXPECT_EQ(call<int>("LoadFont", text("Liberation Sans"), INT_MAX, 1, 1, 1), 0);
     }},
    {"ResizeImage of an image whose handle lies at the ends of the integers",
     [] {
         const int image = call<int>("CreateImage", 16, 16, 1);
         call("HandleImage", image, INT_MIN, 0);
         call("ResizeImage", image, 16.0f, 8.0f);
         call("HandleImage", image, 3, INT_MIN);
         call("ScaleImage", image, 2.0f, -1.0f);
         call("HandleImage", image, INT_MAX, INT_MAX);
         call("RotateImage", image, 90.0f);
     }},
};

class ExtremeGraphicsArguments : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeGraphicsArguments, RunToTheirEnd) {
    for (bool withDebugger : {true, false}) {
        SCOPED_TRACE(withDebugger ? "with a debugger" : "without a debugger");
        bool ended = false;
        const auto events = runAsProgram(
            [&] {
                call("Graphics", 160, 120, 0, 2);
                GetParam().body();
                ended = true;
            },
            withDebugger);
        EXPECT_TRUE(ended);
        for (const std::string& event : events) EXPECT_NE(event.rfind("error ", 0), 0u) << event;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeGraphicsArguments, ::testing::ValuesIn(cases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

} // namespace
