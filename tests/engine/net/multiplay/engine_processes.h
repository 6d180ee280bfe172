#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A runtime executable that carries a test program, started through the i386 launcher
// (natively or under qemu-i386, as the test itself runs) with this process's
// environment, changed by the given NAME=value settings, and its standard error kept in
// a file.
class EngineProcess {
public:
    EngineProcess(const std::string& program, const std::string& argument,
                  const std::vector<std::string>& settings = {})
        : errorFile_(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                     "/multiplay-" + std::to_string(getpid()) + "-" + std::to_string(counter()++)) {
        const std::string runtime = std::string(EMBER_PROGRAMS_DIR) + "/runtime-" + program;
        std::vector<std::string> args = {EMBER_I386_RUN, runtime, argument};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> environment = changedEnvironment(settings);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(&entry[0]);
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~EngineProcess() {
        kill();
        std::remove(errorFile_.c_str());
    }

    bool started() const { return pid_ != 0; }

    void kill() {
        if (!pid_) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped(status);
    }

    // Waits (at most the seconds) for the program to end; true when it ended by itself
    // with exit code 0.
    bool ended(int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (pid_ && !poll() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return ending_ == "exit code 0";
    }

    // "running", or how the program ended: its exit code or the signal that ended it.
    std::string state() {
        if (pid_ && !poll()) return "running";
        return ending_;
    }

    // What the program wrote to standard error (its runtime errors among it).
    std::string errors() const {
        std::ifstream in(errorFile_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    static std::vector<std::string> changedEnvironment(const std::vector<std::string>& settings) {
        std::vector<std::string> environment;
        const auto nameOf = [](const std::string& entry) {
            return entry.substr(0, entry.find('='));
        };
        for (char** entry = environ; *entry; ++entry) {
            bool replaced = false;
            for (const std::string& setting : settings)
                replaced = replaced || nameOf(setting) == nameOf(*entry);
            if (!replaced) environment.push_back(*entry);
        }
        environment.insert(environment.end(), settings.begin(), settings.end());
        return environment;
    }

    // Whether the program has ended (and is reaped).
    bool poll() {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        reaped(status);
        return true;
    }

    void reaped(int status) {
        pid_ = 0;
        if (WIFEXITED(status))
            ending_ = "exit code " + std::to_string(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            ending_ = "signal " + std::to_string(WTERMSIG(status));
    }

    static int& counter() {
        static int count = 0;
        return count;
    }

    std::string errorFile_;
    pid_t pid_ = 0;
    std::string ending_ = "not started";
};
