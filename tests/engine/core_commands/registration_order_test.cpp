/*
 * Records every signature registerAllCommands passes to the callback and checks that the core
 * commands come first, in a fixed order.
 */
#include "core/command_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> registered;

TEST(CoreRegistrations, ComeFirstInTheirOrder) {
    // Cleared first so that a repeated run of the test starts from an empty list.
    registered.clear();
    registerAllCommands([](const char* signature, const void*) { registered.push_back(signature); });
    const std::vector<std::string> core = {
        "End",
        "Stop",
        "AppTitle$title$close_prompt=\"\"",
        "RuntimeError$message",
        "ExecFile$command",
        "Delay%millisecs",
        "%MilliSecs",
        "$CommandLine",
        "$SystemProperty$property",
        "$GetEnv$env_var",
        "SetEnv$env_var$value",
        "%CreateTimer%hertz",
        "%WaitTimer%timer",
        "FreeTimer%timer",
        "DebugLog$text",
        "_ebDebugStmt",
        "_ebDebugEnter",
        "_ebDebugLeave",
    };
    // Stops the test before the slice below could run past the end of the list.
    ASSERT_GE(registered.size(), core.size());
    EXPECT_EQ(std::vector<std::string>(registered.begin(), registered.begin() + core.size()), core);
}

} // namespace
