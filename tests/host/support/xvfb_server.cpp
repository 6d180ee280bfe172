/*
 * Starts Xvfb as a child with -displayfd pointing at a pipe, reads from the pipe the display
 * number the server chose, and stores it as ":N". The destructor sends SIGTERM and reaps the
 * child. The server's output goes to /dev/null.
 */
#include "support/xvfb_server.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The server writes the display number it chose to this descriptor once it accepts clients.
constexpr int kDisplayFd = 3;
constexpr int kStartPatienceMs = 20000;

std::string readDisplayNumber(int fd) {
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    // Each poll waits up to 20 seconds for the next byte. The loop ends on a newline, end of file,
    // a read error or a timeout, and an empty string means that no number came.
    while (::poll(&waiting, 1, kStartPatienceMs) > 0) {
        char c = 0;
        if (::read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number;
}

} // namespace

XvfbServer::XvfbServer(const std::string& screen) {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of the server except the write end copied to descriptor 3,
    // which dup2 leaves open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> texts{"Xvfb",      "-displayfd", std::to_string(kDisplayFd),
                                   "-screen",   "0",          screen,
                                   "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    const int error = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (error != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start Xvfb");
    }
    const std::string number = readDisplayNumber(pipeFds[0]);
    ::close(pipeFds[0]);
    if (number.empty()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}
