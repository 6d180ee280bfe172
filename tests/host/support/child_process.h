#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Every wait of the tests is bounded, so that a fault fails the test instead of hanging it.
inline constexpr std::chrono::seconds kPatience{20};

// Polls the condition until it holds or the patience runs out; its last answer.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds patience = kPatience);

// A program started by a test with extra environment variables, killed if still running when
// the object goes.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code once the program has ended by itself; none when it had to be killed.
    std::optional<int> waitForExit(std::chrono::milliseconds patience = kPatience);

private:
    pid_t pid_ = -1;
};
