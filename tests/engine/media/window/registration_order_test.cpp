#include "core/boundary/command_registry.h"
#include "program/runtime_modules.h"
#include "registered_signatures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CoreRegistrations, ComeFirstInTheirOrder) {
    const std::vector<std::string> registered = signaturesOf(registerAllCommands);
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
    ASSERT_GE(registered.size(), core.size());
    EXPECT_EQ(std::vector<std::string>(registered.begin(), registered.begin() + core.size()), core);
}

} // namespace
