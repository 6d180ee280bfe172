#include "saver/process_group_guard.h"

#include "saver/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the guard process after the fork: the host has threads, so only calls that are safe after
// a fork, and no exec, so that nothing but the host's end can end the guard.
[[noreturn]] void guardGroup(int hostAlive, int hostAliveWriteEnd) {
    for (const int signal : StopSignals::kSignals) ::signal(signal, SIG_IGN);
    ::close(hostAliveWriteEnd);
    const pid_t self = ::getpid();
    // Without a group of its own it must kill nothing: it would kill the host's.
    if (::setpgid(0, self) != 0) ::_exit(1);
    char unused = 0;
    ssize_t got = 0;
    do got = ::read(hostAlive, &unused, sizeof unused);
    while (got > 0 || (got < 0 && errno == EINTR));
    ::kill(-self, SIGKILL);
    ::_exit(0);
}

} // namespace

ProcessGroupGuard::ProcessGroupGuard() {
    int hostAlive[2];
    if (::pipe2(hostAlive, O_CLOEXEC) != 0) {
        failure_ = errno;
        return;
    }
    guard_ = ::fork();
    if (guard_ == 0) guardGroup(hostAlive[0], hostAlive[1]);
    failure_ = guard_ < 0 ? errno : 0;
    ::close(hostAlive[0]);
    if (failure_ != 0) {
        ::close(hostAlive[1]);
        return;
    }
    hostAlive_ = hostAlive[1];
    // The group must be there before a child can join it, whichever process runs first.
    ::setpgid(guard_, guard_);
}

ProcessGroupGuard::~ProcessGroupGuard() {
    if (failure_ != 0) return;
    ::close(hostAlive_);
    ::waitpid(guard_, nullptr, 0);
}

void ProcessGroupGuard::joinGroup(pid_t child) const { ::setpgid(child, guard_); }
