/*
 * Checks webEngineCanStart against a table that combines whether the process runs as root with the
 * two environment texts that can switch the engine's sandbox off.
 */
#include "config/web_engine_sandbox.h"

#include <gtest/gtest.h>

namespace {

// A null pointer marks a variable that is not set at all, as distinct from one that is set to
// nothing.
constexpr const char* kUnset = nullptr;

// As root, the engine ends the whole process unless its sandbox is switched off.
TEST(WebEngineSandbox, AsRootTheEngineStartsOnlyWithItsSandboxSwitchedOff) {
    // For root, any set value of the disabling variable counts, "0" included, but among the
    // blank-separated flags only the whole word --no-sandbox counts.
    const struct {
        bool asRoot;
        const char* disableSandbox;
        const char* chromiumFlags;
        bool starts;
    } cases[] = {
        {false, kUnset, kUnset, true},
        {false, kUnset, "--disable-gpu", true},
        {true, kUnset, kUnset, false},
        {true, "1", kUnset, true},
        {true, "", kUnset, true}, // set, even to nothing
        {true, "0", kUnset, true},
        {true, kUnset, "--no-sandbox", true},
        {true, kUnset, "--disable-gpu  --no-sandbox --single-process", true},
        {true, kUnset, "", false},
        {true, kUnset, "--disable-gpu", false},
        {true, kUnset, "--no-sandboxes", false},
        {true, kUnset, "no-sandbox", false},
    };
    // The failure message prints all three inputs, writing "unset" for a variable that is not set.
    for (const auto& c : cases)
        EXPECT_EQ(webEngineCanStart(c.asRoot, c.disableSandbox, c.chromiumFlags), c.starts)
            << c.asRoot << " [" << (c.disableSandbox ? c.disableSandbox : "unset") << "] ["
            << (c.chromiumFlags ? c.chromiumFlags : "unset") << "]";
}

} // namespace
