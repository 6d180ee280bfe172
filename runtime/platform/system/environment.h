#pragma once

#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

// The process's environment. The C library's list of variables must not change while
// another thread reads it: adding a variable may move the list and free the old one under
// the reader. Threads other than the program's read it, directly or inside a library
// (the keys' compose table is built on one), so every change that the engine makes goes
// through here and waits until no EnvironmentReading is held. A thread that holds one
// changes nothing.

// The value of an environment variable; the empty text when it is not set.
std::string environmentVariable(const std::string& name);

// Sets an environment variable for this process and the programs it starts. A name that
// is empty or holds "=" is refused (false).
bool setEnvironmentVariable(const std::string& name, const std::string& value);

// Sets the variable where it is not set at all; one set, even to nothing, stays as it is.
void setEnvironmentVariableWhereUnset(const std::string& name, const std::string& value);

// An environment variable set for as long as the object lives, then as it was (unset where
// it was not set).
class TemporaryEnvironmentVariable {
public:
    TemporaryEnvironmentVariable(const std::string& name, const std::string& value);
    ~TemporaryEnvironmentVariable();
    TemporaryEnvironmentVariable(const TemporaryEnvironmentVariable&) = delete;
    TemporaryEnvironmentVariable& operator=(const TemporaryEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> before_;
};

// Holds the engine's changes to the environment back for as long as it lives. A thread
// other than the program's takes one around each call that reads the environment, the
// calls into libraries that read it themselves among them; it holds it for no longer,
// so that no change waits on what that thread does besides.
class EnvironmentReading {
public:
    EnvironmentReading();
    EnvironmentReading(const EnvironmentReading&) = delete;
    EnvironmentReading& operator=(const EnvironmentReading&) = delete;

private:
    std::shared_lock<std::shared_mutex> lock_;
};
