#pragma once

// Commands given values at the edges of their ranges, as a program may pass them. Each
// case is a program body that must run to its end with a debugger attached and without
// one, raising no runtime error; the tests that use it run on the engine built with the
// sanitizers, where an overflow or a stray access ends the test binary.

#include "command_calls.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

struct ExtremeCase {
    const char* name;
    std::function<void()> body;
};

// Runs the opening (a mode, say) and the case's body as a program, both ways.
inline void expectRunsToItsEnd(const ExtremeCase& extreme, const std::function<void()>& opening) {
    for (bool withDebugger : {true, false}) {
        SCOPED_TRACE(withDebugger ? "with a debugger" : "without a debugger");
        bool ended = false;
        const auto events = runAsProgram(
            [&] {
                opening();
                extreme.body();
                ended = true;
            },
            withDebugger);
        EXPECT_TRUE(ended);
        for (const std::string& event : events) EXPECT_NE(event.rfind("error ", 0), 0u) << event;
    }
}

// A test name made of the case's name.
inline std::string extremeCaseName(const ::testing::TestParamInfo<ExtremeCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}
