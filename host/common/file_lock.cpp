#include "common/file_lock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A hundred tries ten milliseconds apart. A try, not a blocking call, after each pause: a
// blocking lock call is restarted after a signal, so a stop signal could not end the wait.
constexpr int kTries = 100;
constexpr long kPauseNanoseconds = 10'000'000;

// A signal that the process handles ends the pause early, so that stopWaiting is asked at once.
void pauseBetweenTries() {
    const timespec length{0, kPauseNanoseconds};
    ::nanosleep(&length, nullptr);
}

// A lock call that found the lock held (fcntl says so with either of the first two) or that a
// signal broke off: tried again.
bool isHeldElsewhere(int error) { return error == EAGAIN || error == EACCES || error == EINTR; }

// From the first byte to the end, however far the file grows: another program's lock on any
// byte, one far past the end among them (where a database keeps its lock bytes), is met.
bool setRecordLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A file system that keeps no locks (a network one without its lock service) says so: its
// files are written without them, as by a program that takes none.
bool keepsNoLocks(int error) { return error == ENOLCK || error == EOPNOTSUPP; }

bool namesOpenFile(const std::string& path, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

} // namespace

FileWriteLock::FileWriteLock(const std::string& path, const std::function<bool()>& stopWaiting)
    : taking_(take(path, stopWaiting)) {}

FileWriteLock::~FileWriteLock() {
    if (fd_ >= 0) ::close(fd_);
}

// A file that another writer renamed over the path holds the old file's locks no more: the
// one that the path names then is opened at once, and its locks are the ones that count.
LockTaking FileWriteLock::take(const std::string& path, const std::function<bool()>& stopWaiting) {
    for (int attempt = 1;; ++attempt) {
        // Without O_NONBLOCK, opening a FIFO put in its place would wait for a reader.
        if (fd_ < 0) fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd_ < 0) return LockTaking::Failed;
        const LockTaking taking = tryBothLocks();
        if (taking == LockTaking::Failed) return taking;
        const bool stillNamed = namesOpenFile(path, fd_);
        if (taking == LockTaking::Taken && stillNamed) return taking;
        if (!stillNamed) close();
        if (attempt == kTries || (stopWaiting && stopWaiting())) return LockTaking::Busy;
        if (stillNamed) pauseBetweenTries();
    }
}

// Both or neither: the flock is let go again when the record lock is held elsewhere.
LockTaking FileWriteLock::tryBothLocks() {
    flockHeld_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    if (!flockHeld_ && !keepsNoLocks(errno))
        return isHeldElsewhere(errno) ? LockTaking::Busy : LockTaking::Failed;
    recordHeld_ = setRecordLock(fd_, F_WRLCK);
    if (recordHeld_ || keepsNoLocks(errno)) return LockTaking::Taken;
    const int error = errno;
    unlock();
    return isHeldElsewhere(error) ? LockTaking::Busy : LockTaking::Failed;
}

bool FileWriteLock::unlock() {
    const bool record = !recordHeld_ || setRecordLock(fd_, F_UNLCK);
    const bool whole = !flockHeld_ || ::flock(fd_, LOCK_UN) == 0;
    recordHeld_ = flockHeld_ = false;
    return record && whole;
}

bool FileWriteLock::close() {
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    flockHeld_ = recordHeld_ = false;
    return closed;
}
