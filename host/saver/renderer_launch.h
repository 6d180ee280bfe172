#pragma once

#include <functional>
#include <stdexcept>
#include <string>

// A program that could not be started; what() is the description shown to the user.
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts the program with no arguments and returns after it has ended. It looks at the process
// every 100 ms and lets the host handle its events in between, at least once, so the wait never
// spins and never freezes the host. Throws LaunchError when the program cannot be started.
void shellAndWait(const std::string& program, const std::function<void()>& handleEvents);
