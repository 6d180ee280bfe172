#include "platform/system/environment.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setVariable(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// Whether the thread sleeps (waits in the kernel), as /proc tells its state.
bool sleeps(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.compare(nameEnd + 1, 3, " S ") == 0;
}

// A change waits while another thread reads the environment, and goes through once that
// reading ends. The changing thread does nothing but change it: once it sleeps, it waits
// for the reading; a change that comes through before is one that did not wait.
TEST(Environment, AChangeWaitsWhileAnotherThreadReadsIt) {
    const char* const name = "EMBER_TEST_CHANGED_WHILE_READ";
    unsetenv(name);
    std::optional<EnvironmentReading> reading;
    reading.emplace();
    std::atomic<pid_t> changer{0};
    std::atomic<bool> changed{false};
    std::thread change([&] {
        changer = pid_t(syscall(SYS_gettid));
        setEnvironmentVariable(name, "changed");
        changed = true;
    });
    while (!changer || (!changed && !sleeps(changer))) std::this_thread::yield();
    const bool changedWhileRead = changed;
    const std::optional<std::string> whileRead = variable(name);
    reading.reset();
    change.join();
    EXPECT_FALSE(changedWhileRead) << "the change went through while the environment was read";
    EXPECT_EQ(whileRead, std::nullopt);
    EXPECT_EQ(variable(name), "changed");
    unsetenv(name);
}

// The variable is set where it is not set at all; one set, even to nothing, stays.
TEST(Environment, ASettingWhereUnsetKeepsAVariableAlreadySet) {
    const char* const name = "EMBER_TEST_SET_WHERE_UNSET";
    const std::optional<std::string> cases[][2] = {
        {std::nullopt, "0"},
        {"", ""},
        {"3", "3"},
    };
    for (const auto& [before, after] : cases) {
        setVariable(name, before);
        setEnvironmentVariableWhereUnset(name, "0");
        EXPECT_EQ(variable(name), after) << (before ? "set to '" + *before + "'" : "unset");
    }
    unsetenv(name);
}

} // namespace
