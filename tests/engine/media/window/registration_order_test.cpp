/*
 * Checks the order of command signatures that signaturesOf collects from registrar functions: the
 * core table comes first, followed by each runtime module's registrar in runtimeModules order. A
 * signature gives the command name with sigils for its return and parameters, and a default
 * follows "=", as in AppTitle's close_prompt.
 */
#include "core/banks/bank_commands.h"
#include "core/boundary/command_registry.h"
#include "core/files/filesystem_commands.h"
#include "core/files/stream_commands.h"
#include "core/strings/string_commands.h"
#include "core/userlibs/userlibs_commands.h"
#include "core/values/basic_commands.h"
#include "core/values/math_commands.h"
#include "media/audio/audio_module.h"
#include "media/graphics/graphics_module.h"
#include "media/input/input_commands.h"
#include "media/window/core_commands.h"
#include "net/multiplay/multiplay_module.h"
#include "net/sockets/sockets_module.h"
#include "program/runtime_modules.h"
#include "registered_signatures.h"
#include "scene3d/world/ember3d.h"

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
    // This guard keeps begin() + core.size() below within the registered list.
    ASSERT_GE(registered.size(), core.size());
    EXPECT_EQ(std::vector<std::string>(registered.begin(), registered.begin() + core.size()), core);
    // core_register on its own yields exactly the core list.
    EXPECT_EQ(signaturesOf(core_register), core);
}

// Each module's own table is checked beside the module; here only the sequence of the
// registrars after the core.
TEST(ModuleRegistrations, FollowTheCoreInModuleOrder) {
    const RuntimeModule* modules = runtimeModules();
    const struct {
        const char* module;
        void (*registrar)(RegisterSymbol);
    } order[] = {
        {"basic", basic_register},         {"math", math_register},
        {"string", string_register},       {"stream", stream_register},
        {"sockets", sockets_register},     {"filesystem", filesystem_register},
        {"bank", bank_register},           {"graphics", graphics_register},
        {"input", input_register},         {"audio", audio_register},
        {"multiplay", multiplay_register}, {"ember3d", ember3d_register},
        {"userlibs", userlibs_register},
    };
    // Ties the table's length to runtimeModuleCount at compile time, so a module added or removed
    // without updating this table fails to build.
    static_assert(sizeof order / sizeof order[0] == runtimeModuleCount);
    std::vector<std::string> expected = signaturesOf(core_register);
    // Checks each module's name against the table, and appends its registrar's signatures after
    // the core to build the expected sequence.
    for (int i = 0; i < runtimeModuleCount; ++i) {
        EXPECT_STREQ(modules[i].name, order[i].module);
        const std::vector<std::string> own = signaturesOf(order[i].registrar);
        expected.insert(expected.end(), own.begin(), own.end());
    }
    // The full registration must equal this concatenation exactly, with nothing extra, missing or
    // reordered.
    EXPECT_EQ(signaturesOf(registerAllCommands), expected);
}

} // namespace
