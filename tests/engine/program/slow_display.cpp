/*
 * Implements a test X display and a private Xvfb. SlowDisplay takes a display number from 600 to
 * 999 through an X-style lock file and listens on that number's Unix socket. A relay thread then
 * polls the listener, every link, and a wake pipe that the destructor and release() write to ('q'
 * quits, any other byte releases). One connection of the chosen start is kept unanswered, and its
 * bytes are buffered until the release either connects it to the real server and replays them, or
 * hangs up everything. PrivateXServer forks Xvfb and learns its number through -displayfd.
 */
#include "slow_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Far above the numbers that X servers pick for themselves, counting up from 0.
constexpr int firstNumber = 600;
// The numbers are tried in order, and the constructor stops at the first one it can take.
constexpr int lastNumber = 999;

const char socketFolder[] = "/tmp/.X11-unix";

// The address is zeroed and the copy stops one byte short, so sun_path always ends in a nul; a
// longer path is cut.
sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// On any failing step the socket is closed and -1 returned; the backlog is 8.
int listenAt(const std::string& path) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (listener >= 0 &&
        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener, 8) == 0)
        return listener;
    if (listener >= 0) ::close(listener);
    return -1;
}

int connectTo(const std::string& path) {
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (connection >= 0 &&
        connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return connection;
    if (connection >= 0) ::close(connection);
    return -1;
}

// The loop retries partial sends and EINTR. MSG_NOSIGNAL turns a closed peer into an error instead
// of SIGPIPE, and a send of 0 counts as failure.
bool sendAll(int to, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t sent = send(to, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        count -= size_t(sent);
    }
    return true;
}

// Reads what has come without waiting, into unsent where there is nowhere to send it;
// false once the connection has closed.
bool forward(int from, int to, std::string& unsent) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        // EAGAIN means everything that had come has been read and the connection stays open; any
        // other error counts as closed.
        if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (got == 0) return false;
        if (to < 0)
            unsent.append(buffer, size_t(got));
        else if (!sendAll(to, buffer, size_t(got)))
            return false;
    }
}

// Whether the lock file names a process that has ended (a test that was killed).
bool staleLock(const std::string& lockFile) {
    // The buffer is zeroed and the read takes at most 15 bytes, so atoi always sees a terminated
    // string.
    char pid[16] = {};
    const int lock = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock < 0) return false;
    const bool read = ::read(lock, pid, sizeof pid - 1) > 0;
    ::close(lock);
    const int owner = read ? std::atoi(pid) : 0;
    // A lock is stale only when its pid is positive and kill reports ESRCH; an empty lock, an
    // unreadable one, or one owned by a live process of another user is kept.
    return owner > 0 && kill(owner, 0) != 0 && errno == ESRCH;
}

// Takes the display number as an X server takes it: its lock file, made new, holds the
// process id, and one whose process has ended is taken over; a number whose socket is
// there without a lock is left alone.
bool takeNumber(const std::string& lockFile, const std::string& socketFile) {
    if (staleLock(lockFile)) {
        unlink(socketFile.c_str());
        unlink(lockFile.c_str());
    }
    // O_EXCL makes this fail whenever any lock file for the number exists.
    const int lock = open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (lock < 0) return false;
    char pid[16];
    // The pid is right-aligned in ten columns and followed by a newline, 11 bytes in all.
    const int length = std::snprintf(pid, sizeof pid, "%10d\n", int(getpid()));
    const bool written = write(lock, pid, size_t(length)) == length;
    ::close(lock);
    struct stat status;
    // The number is taken only if the pid was written and no socket file exists; otherwise the
    // lock is removed again.
    if (written && lstat(socketFile.c_str(), &status) != 0) return true;
    unlink(lockFile.c_str());
    return false;
}

} // namespace

SlowDisplay::SlowDisplay(int startToHold, const std::string& serverSocket)
    : server_(serverSocket), startToHold_(startToHold) {
    // The folder is made sticky and world-writable, and a failure because it already exists is
    // ignored.
    mkdir(socketFolder, 01777);
    for (int number = firstNumber; number <= lastNumber && listener_ < 0; ++number) {
        const std::string lockFile = "/tmp/.X" + std::to_string(number) + "-lock";
        const std::string socketFile = std::string(socketFolder) + "/X" + std::to_string(number);
        if (!takeNumber(lockFile, socketFile)) continue;
        listener_ = listenAt(socketFile);
        if (listener_ < 0) {
            unlink(lockFile.c_str());
            continue;
        }
        name_ = ":" + std::to_string(number);
        lockFile_ = lockFile;
        socketFile_ = socketFile;
    }
    // Without a listener or a wake pipe no relay thread starts, and the display just stays silent.
    if (listener_ < 0 || pipe2(wake_, O_CLOEXEC) != 0) return;
    relay_ = std::thread([this] { relay(); });
}

SlowDisplay::~SlowDisplay() {
    if (relay_.joinable()) {
        const char quit = 'q';
        // If the quit byte cannot be written, the thread is detached rather than waited for.
        if (write(wake_[1], &quit, 1) == 1)
            relay_.join();
        else
            relay_.detach();
    }
    for (Link& link : links_) hangUp(link);
    if (listener_ >= 0) ::close(listener_);
    for (const int end : wake_)
        if (end >= 0) ::close(end);
    if (!socketFile_.empty()) unlink(socketFile_.c_str());
    if (!lockFile_.empty()) unlink(lockFile_.c_str());
}

void SlowDisplay::release() {
    const char go = 'r';
    // Any byte other than 'q' makes the relay call releaseHeld.
    if (write(wake_[1], &go, 1) != 1) ADD_FAILURE() << "the display could not be released";
}

void SlowDisplay::relay() {
    for (;;) {
        // The wake pipe is always entry 0 and the listener, while open, entry 1, which is what
        // watched[1] relies on below.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}};
        if (listener_ >= 0) watched.push_back({listener_, POLLIN, 0});
        for (const Link& link : links_) {
            watched.push_back({link.client, POLLIN, 0});
            if (link.server >= 0) watched.push_back({link.server, POLLIN, 0});
        }
        // A failed poll, such as one interrupted by a signal, just rebuilds the list and polls
        // again.
        if (poll(watched.data(), watched.size(), -1) < 0) continue;
        if (watched[0].revents) {
            char command = 0;
            if (read(wake_[0], &command, 1) == 1 && command == 'q') return;
            releaseHeld();
        }
        // Every connection passes on what came before a new one is taken, so that the
        // connections a start closed are gone when the next start connects.
        for (size_t i = 0; i < links_.size();) {
            if (passOn(links_[i])) {
                ++i;
                continue;
            }
            hangUp(links_[i]);
            // After an erase, i is not advanced, so the link that moved into slot i is checked
            // next.
            links_.erase(links_.begin() + long(i));
        }
        // If releaseHeld has just closed the listener, listener_ is -1 and stale revents are not
        // used.
        if (listener_ >= 0 && watched[1].revents) takeConnection();
    }
}

bool SlowDisplay::passOn(Link& link) {
    std::string nowhere;
    // The nowhere buffer is never filled, because the client end is open whenever a link exists.
    return forward(link.client, link.server, link.unsent) &&
           (link.server < 0 || forward(link.server, link.client, nowhere));
}

void SlowDisplay::takeConnection() {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // A start is counted only when no link is open. With startToHold 1, the first connection makes
    // starts_ 1 and is passed on; once all close, the next one makes starts_ 2 and is held.
    if (links_.empty()) ++starts_;
    Link link{client, -1, {}};
    // heldOnce_ keeps a later start from being held again.
    if (starts_ - 1 == startToHold_ && !heldOnce_) {
        held_ = client;
        heldOnce_ = true;
        holding_ = true;
    } else if (!server_.empty()) {
        link.server = connectTo(server_);
    }
    links_.push_back(link);
}

void SlowDisplay::releaseHeld() {
    // Without a server the release hangs up every link and closes the listener, so the display is
    // gone.
    if (server_.empty()) {
        for (Link& link : links_) hangUp(link);
        links_.clear();
        ::close(listener_);
        listener_ = -1;
    } else {
        for (Link& link : links_) {
            if (link.client != held_) continue;
            link.server = connectTo(server_);
            // The bytes the client sent while it was held are replayed first. unsent is cleared
            // even when the connect failed.
            if (link.server >= 0) sendAll(link.server, link.unsent.data(), link.unsent.size());
            link.unsent.clear();
        }
    }
    // holding_ is atomic because the test thread reads it through holding().
    held_ = -1;
    holding_ = false;
}

void SlowDisplay::hangUp(Link& link) {
    if (link.client >= 0) ::close(link.client);
    if (link.server >= 0) ::close(link.server);
    // The ends are marked -1, so a second hangUp of the same link closes nothing.
    link.client = link.server = -1;
}

PrivateXServer::PrivateXServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    const std::string readyFd = std::to_string(ready[1]);
    pid_ = fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        // Xvfb writes its display number to the inherited write end. -noreset keeps it from
        // resetting when its last client leaves, and 127 signals a failed exec.
        execlp("Xvfb", "Xvfb", "-displayfd", readyFd.c_str(), "-screen", "0", "640x480x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(ready[1]);
    // Xvfb writes its number once it listens; the pipe closes unwritten where it fails.
    std::string number;
    char digit;
    while (read(ready[0], &digit, 1) == 1 && digit != '\n') number += digit;
    ::close(ready[0]);
    // socketFile_ stays empty unless the fork succeeded and a number arrived.
    if (pid_ > 0 && !number.empty()) socketFile_ = std::string(socketFolder) + "/X" + number;
}

PrivateXServer::~PrivateXServer() {
    // A failed pipe or fork leaves pid_ non-positive, so there is nothing to stop.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}
