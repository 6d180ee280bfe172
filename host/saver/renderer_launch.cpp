#include "saver/renderer_launch.h"

#include "common/host_texts.h"
#include "saver/process_group_guard.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
// How long a program asked to end may take before it is killed.
constexpr int kEndingPolls = 50;
// What the program gets when the host ends without ending it (killed outright, or crashed): a
// signal that it cannot ignore, since nobody is left to follow a gentler one up.
constexpr int kSignalAtHostsEnd = SIGKILL;
constexpr int kExitCodeUnstarted = 127;

// The reason before the file's name. A file that is there yet "not found" is a script whose
// interpreter, or a program whose loader, is missing.
std::string failureText(int error, const std::string& program) {
    struct stat status {};
    const char* reason = error != ENOENT                         ? std::strerror(error)
                         : ::stat(program.c_str(), &status) == 0 ? texts::kRendererNeedsMissing
                                                                 : texts::kFileNotFound;
    return std::string(reason) + "\r\n\r\n" + program;
}

[[noreturn]] void reportFailure(int failureReport) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(failureReport, &error, sizeof error);
    ::_exit(kExitCodeUnstarted);
}

// In the child between fork and exec: the host has threads, so only calls that are safe after
// a fork. Tells the host why the exec failed through the pipe that the exec would close. The
// child ends with the host by itself until it has joined the guarded group, and the group
// takes along whatever the program starts.
[[noreturn]] void becomeProgram(char* const argv[], pid_t host, pid_t group, int failureReport) {
    ::prctl(PR_SET_PDEATHSIG, kSignalAtHostsEnd);
    if (::setpgid(0, group) != 0) reportFailure(failureReport);
    // The host may have ended before that request: its end would then have passed unnoticed.
    if (::getppid() != host) ::_exit(kExitCodeUnstarted);
    ::execve(argv[0], argv, environ);
    reportFailure(failureReport);
}

// The exec's error, or 0 once a successful exec has closed the pipe.
int readFailure(int failureReport) {
    int error = 0;
    ssize_t got = 0;
    do got = ::read(failureReport, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    return got == sizeof error ? error : 0;
}

pid_t startProgram(const std::string& program, const ProcessGroupGuard& guard) {
    if (guard.failure() != 0) throw LaunchError(failureText(guard.failure(), program));
    std::string argument0 = program;
    char* const argv[] = {argument0.data(), nullptr};
    int failureReport[2];
    if (::pipe2(failureReport, O_CLOEXEC) != 0) throw LaunchError(failureText(errno, program));
    const pid_t host = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) becomeProgram(argv, host, guard.group(), failureReport[1]);
    const int forkError = errno;
    if (pid > 0) guard.joinGroup(pid);
    ::close(failureReport[1]);
    const int error = pid < 0 ? forkError : readFailure(failureReport[0]);
    ::close(failureReport[0]);
    if (error == 0) return pid;
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    throw LaunchError(failureText(error, program));
}

// A process that cannot be looked at any more counts as ended, so the wait cannot hang on it.
bool stillRunning(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Asks the whole group, so that what the program started ends too; the group's guard ignores
// the request, and whatever else ignores it is killed once the guard goes.
void endProgram(pid_t pid, pid_t group) {
    ::kill(-group, SIGTERM);
    for (int poll = 0; poll < kEndingPolls; ++poll) {
        if (!stillRunning(pid)) return;
        std::this_thread::sleep_for(kPollInterval);
    }
    ::kill(-group, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

void shellAndWait(const std::string& program, const std::function<void()>& handleEvents,
                  const std::function<bool()>& stopRequested) {
    const auto stopping = [&stopRequested] { return stopRequested && stopRequested(); };
    if (stopping()) return;
    const ProcessGroupGuard guard;
    const pid_t pid = startProgram(program, guard);
    bool running = true;
    do {
        if (stopping()) {
            endProgram(pid, guard.group());
            return;
        }
        running = stillRunning(pid);
        handleEvents();
        std::this_thread::sleep_for(kPollInterval);
    } while (running);
}
