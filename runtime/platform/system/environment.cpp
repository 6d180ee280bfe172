/*
 * Wraps the C library's getenv, setenv and unsetenv around one process-wide shared mutex: every
 * change takes it exclusively, while an EnvironmentReading holds it shared, so a change waits
 * until no reader holds it. Reads through environmentVariable call getenv directly.
 */
#include "platform/system/environment.h"

#include <cstdlib>

namespace {

// Never destroyed: a thread may still read the environment while the process ends.
std::shared_mutex& environmentLock() {
    static auto* lock = new std::shared_mutex;
    return *lock;
}

std::optional<std::string> valueIfSet(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

// A variable that is unset and one set to the empty text both give the empty text; only valueIfSet
// tells them apart.
std::string environmentVariable(const std::string& name) { return valueIfSet(name).value_or(""); }

bool setEnvironmentVariable(const std::string& name, const std::string& value) {
    const std::lock_guard<std::shared_mutex> changing(environmentLock());
    return setenv(name.c_str(), value.c_str(), 1) == 0;
}

// An overwrite flag of 0 makes setenv leave any existing variable, even an empty one, as it is;
// its result is not reported.
void setEnvironmentVariableWhereUnset(const std::string& name, const std::string& value) {
    const std::lock_guard<std::shared_mutex> changing(environmentLock());
    setenv(name.c_str(), value.c_str(), 0);
}

TemporaryEnvironmentVariable::TemporaryEnvironmentVariable(const std::string& name,
                                                           const std::string& value)
    : name_(name), before_(valueIfSet(name)) {
    setEnvironmentVariable(name, value);
}

TemporaryEnvironmentVariable::~TemporaryEnvironmentVariable() {
    // A variable that was set, even to the empty text, gets its earlier value back; only one that
    // was unset is removed.
    if (before_) {
        setEnvironmentVariable(name_, *before_);
        return;
    }
    const std::lock_guard<std::shared_mutex> changing(environmentLock());
    unsetenv(name_.c_str());
}

EnvironmentReading::EnvironmentReading() : lock_(environmentLock()) {}
