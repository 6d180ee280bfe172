#pragma once

#include <sys/types.h>

// A process group for a program and whatever it starts, and a small process that leads the
// group and ends it with the host, however the host ends: once the host has gone (killed
// outright, crashed) or the guard has gone out of scope, every process left in the group is
// killed. The guard process ignores the signals that ask a program to end, so that only the
// host's end ends it. A child joins the group with setpgid(0, group()) before its exec; the
// host's own setpgid for it (joinGroup) closes the race with that exec.
class ProcessGroupGuard {
public:
    ProcessGroupGuard();
    // Ends every process left in the group, and waits for the guard process.
    ~ProcessGroupGuard();
    ProcessGroupGuard(const ProcessGroupGuard&) = delete;
    ProcessGroupGuard& operator=(const ProcessGroupGuard&) = delete;

    // Why the guard could not be started (an errno value), or 0 once it runs.
    int failure() const { return failure_; }
    pid_t group() const { return guard_; }
    void joinGroup(pid_t child) const;

private:
    pid_t guard_ = -1;
    // The one write end of the pipe that the guard reads: its end of file is the host's end.
    int hostAlive_ = -1;
    int failure_ = 0;
};
