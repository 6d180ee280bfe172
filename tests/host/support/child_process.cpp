/*
 * Test helpers for child processes. waitUntil polls a condition up to a deadline, processEnded
 * reads a process's state from /proc, and ChildProcess spawns a program with an edited environment
 * and an optional file for standard error. ended() reaps the child once with a non-blocking
 * waitpid and keeps its status. waitForExit and waitForSignalledEnd poll it and then split the
 * status by how the process ended. If no status was ever seen, the destructor kills the child and
 * reaps it.
 */
#include "support/child_process.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Interval between polls in waitUntil.
constexpr auto kPollStep = std::chrono::milliseconds(20);

// Copies the current environment without the names in changes, then appends each change that has a
// value, so nullopt removes a variable. For example, {"DISPLAY": ":5", "HOME": nullopt} drops both
// old entries and adds DISPLAY=:5. An entry with no '=' is matched by its whole text.
std::vector<std::string>
environmentWith(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (changes.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) entries.push_back(name + "=" + *value);
    return entries;
}

// The result points into texts and ends with nullptr as exec expects, so it is valid only while
// texts lives unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        // Checks once more after the deadline, so a condition that came true during the last sleep
        // still counts.
        if (std::chrono::steady_clock::now() > deadline) return condition();
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string status;
    // An unreadable stat file means the process no longer exists.
    if (!std::getline(stat, status)) return true;
    // The state follows the command's name, which is in parentheses and may hold blanks.
    const std::size_t nameEnd = status.rfind(')');
    // Searching from the right finds the closing parenthesis even when the name holds ')'. A
    // zombie, state Z, counts as ended.
    return nameEnd == std::string::npos || status.compare(nameEnd, 3, ") Z") == 0;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::optional<std::string>>& environment,
                           const std::string& errorFile) {
    // argv[0] is the program as given.
    std::vector<std::string> argvTexts{program};
    argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envTexts = environmentWith(environment);
    auto argv = pointers(argvTexts);
    auto envp = pointers(envTexts);
    // Whatever the test runner ignores (SIGHUP under nohup, SIGINT behind a shell's &), the
    // program starts as from a terminal.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    // Every signal is reset to its default disposition in the child.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty name leaves standard error inherited. Otherwise the file is created or truncated.
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error =
        ::posix_spawnp(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns an error number rather than setting errno. The attributes and actions
    // are freed before the throw.
    if (error != 0) throw std::runtime_error("cannot start " + program);
}

ChildProcess::~ChildProcess() {
    // Once ended() has reaped the child, its pid may belong to another process, so it is left
    // alone.
    if (!status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::ended() {
    int status = 0;
    // The status is stored once, and later calls do not call waitpid again.
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds patience) {
    // nullopt on a timeout or when the process ended by a signal.
    if (!waitUntil([this] { return ended(); }, patience) || !WIFEXITED(*status_))
        return std::nullopt;
    return WEXITSTATUS(*status_);
}

std::optional<int> ChildProcess::waitForSignalledEnd(std::chrono::milliseconds patience) {
    // nullopt on a timeout or on a normal exit.
    if (!waitUntil([this] { return ended(); }, patience) || !WIFSIGNALED(*status_))
        return std::nullopt;
    return WTERMSIG(*status_);
}
