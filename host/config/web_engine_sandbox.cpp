/*
 * Applies the header's start rule to this process, using its effective user id and the two
 * environment variables as they are now set.
 */
#include "config/web_engine_sandbox.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Splits on whitespace, so the flag counts only as a whole word: "--no-sandbox-x" does not match,
// and null flags count as none.
bool hasNoSandboxFlag(const char* flags) {
    std::istringstream words(flags ? flags : "");
    for (std::string word; words >> word;)
        if (word == "--no-sandbox") return true;
    return false;
}

} // namespace

bool webEngineCanStart(bool asRoot, const char* disableSandbox, const char* chromiumFlags) {
    return !asRoot || disableSandbox || hasNoSandboxFlag(chromiumFlags);
}

bool webEngineCanStartHere() {
    return webEngineCanStart(::geteuid() == 0, std::getenv("QTWEBENGINE_DISABLE_SANDBOX"),
                             std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}
