#pragma once

#include <functional>
#include <stdexcept>
#include <string>

// A program that could not be started; what() is the description shown to the user, which
// names the program's file.
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts the program with no arguments and returns after it has ended. It looks at the process
// every 100 ms and lets the host handle its events in between, at least once, so the wait never
// spins and never freezes the host. Throws LaunchError when the program cannot be started.
// Once stopRequested (if given) says so, the program is not started, or is asked to end
// (SIGTERM, and SIGKILL when it has not ended a few seconds later) and waited for. The program
// runs in a process group of its own, and neither it nor whatever it starts outlives the wait
// or the thread that started it, however that ends: killed outright, the host takes them along.
void shellAndWait(const std::string& program, const std::function<void()>& handleEvents,
                  const std::function<bool()>& stopRequested = {});
