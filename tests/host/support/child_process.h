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

// True once the process has ended: it is gone, or it is a zombie that whoever took it over
// after its parent's end has yet to collect.
bool processEnded(pid_t pid);

// A program started by a test, with every signal's handling at its default, killed if still
// running when the object goes.
class ChildProcess {
public:
    // A program named without a folder is looked for along PATH. The environment is the
    // test's, with the variables given set, or removed where none is given. What the program writes
    // to standard error goes to errorFile when one is named.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::optional<std::string>>& environment = {},
                 const std::string& errorFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Looks without waiting; once true, the program's end is kept for the waits below.
    bool ended();
    // The exit code once the program has ended by itself; none when it had to be killed or
    // ended by a signal.
    std::optional<int> waitForExit(std::chrono::milliseconds patience = kPatience);
    // The signal that ended the program; none when it exited or had to be killed.
    std::optional<int> waitForSignalledEnd(std::chrono::milliseconds patience = kPatience);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};
