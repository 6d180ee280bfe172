#include "common/file_lock.h"

#include <cerrno>
#include <ctime>
#include <sys/file.h>

namespace {

// A hundred tries ten milliseconds apart. A try, not a blocking call, after each pause: a
// blocking flock is restarted after a signal, so a stop signal could not end the wait.
constexpr int kTries = 100;
constexpr long kPauseNanoseconds = 10'000'000;

// A signal that the process handles ends the pause early, so that stopWaiting is asked at once.
void pause() {
    const timespec length{0, kPauseNanoseconds};
    ::nanosleep(&length, nullptr);
}

} // namespace

LockTaking lockForWriting(int fd, const std::function<bool()>& stopWaiting) {
    for (int attempt = 1;; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockTaking::Taken;
        if (errno != EWOULDBLOCK && errno != EINTR) return LockTaking::Failed;
        if (attempt == kTries || (stopWaiting && stopWaiting())) return LockTaking::Busy;
        pause();
    }
}
