#include "saver/renderer_launch.h"

#include "common/host_texts.h"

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

// In the child between fork and exec: the host has threads, so only calls that are safe after
// a fork. Tells the host why the exec failed through the pipe that the exec would close.
[[noreturn]] void becomeProgram(char* const argv[], pid_t host, int failureReport) {
    ::prctl(PR_SET_PDEATHSIG, kSignalAtHostsEnd);
    // The host may have ended before that request: its end would then have passed unnoticed.
    if (::getppid() != host) ::_exit(kExitCodeUnstarted);
    ::execve(argv[0], argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(failureReport, &error, sizeof error);
    ::_exit(kExitCodeUnstarted);
}

// The exec's error, or 0 once a successful exec has closed the pipe.
int readFailure(int failureReport) {
    int error = 0;
    ssize_t got = 0;
    do got = ::read(failureReport, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    return got == sizeof error ? error : 0;
}

pid_t startProgram(const std::string& program) {
    std::string argument0 = program;
    char* const argv[] = {argument0.data(), nullptr};
    int failureReport[2];
    if (::pipe2(failureReport, O_CLOEXEC) != 0) throw LaunchError(failureText(errno, program));
    const pid_t host = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) becomeProgram(argv, host, failureReport[1]);
    const int forkError = errno;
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

void endProgram(pid_t pid) {
    ::kill(pid, SIGTERM);
    for (int poll = 0; poll < kEndingPolls; ++poll) {
        if (!stillRunning(pid)) return;
        std::this_thread::sleep_for(kPollInterval);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

void shellAndWait(const std::string& program, const std::function<void()>& handleEvents,
                  const std::function<bool()>& stopRequested) {
    const auto stopping = [&stopRequested] { return stopRequested && stopRequested(); };
    if (stopping()) return;
    const pid_t pid = startProgram(program);
    bool running = true;
    do {
        if (stopping()) {
            endProgram(pid);
            return;
        }
        running = stillRunning(pid);
        handleEvents();
        std::this_thread::sleep_for(kPollInterval);
    } while (running);
}
