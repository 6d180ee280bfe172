#include "saver/renderer_launch.h"

#include "common/host_texts.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
// How long a program asked to end may take before it is killed.
constexpr int kEndingPolls = 50;

pid_t startProgram(const std::string& program) {
    std::string argument0 = program;
    char* const argv[] = {argument0.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0)
        throw LaunchError(
            std::string(error == ENOENT ? texts::kFileNotFound : std::strerror(error)) +
            "\r\n\r\n" + program);
    return pid;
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
