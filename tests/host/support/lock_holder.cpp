#include "support/lock_holder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where a database keeps the bytes it locks: far past the end of any settings file.
constexpr off_t kFarPastTheEnd = 0x40000000;

bool recordLock(int fd, int command, short type, off_t start, off_t length) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, command, &lock) == 0;
}

bool takeLock(int fd, LockKind kind) {
    switch (kind) {
    case LockKind::FlockShared: return ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    case LockKind::FlockExclusive: return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    case LockKind::RecordRead: return recordLock(fd, F_SETLK, F_RDLCK, 0, 0);
    case LockKind::RecordWrite: return ::lockf(fd, F_TLOCK, 0) == 0;
    case LockKind::RecordPastTheEnd: return recordLock(fd, F_SETLK, F_WRLCK, kFarPastTheEnd, 1);
    case LockKind::OpenFileRead: return recordLock(fd, F_OFD_SETLK, F_RDLCK, 0, 0);
    case LockKind::OpenFileWrite: return recordLock(fd, F_OFD_SETLK, F_WRLCK, 0, 0);
    }
    return false;
}

// Only calls that are safe after a fork in a process with threads: the tests' processes run
// Qt's.
[[noreturn]] void holdLock(const std::string& path, LockKind kind, int ready, int keep) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || !takeLock(fd, kind)) ::_exit(1);
    const char held = 1;
    if (::write(ready, &held, 1) != 1) ::_exit(1);
    char byte = 0;
    while (::read(keep, &byte, 1) < 0 && errno == EINTR) continue;
    ::_exit(0);
}

} // namespace

const char* lockKindName(LockKind kind) {
    switch (kind) {
    case LockKind::FlockShared: return "a shared flock";
    case LockKind::FlockExclusive: return "an exclusive flock";
    case LockKind::RecordRead: return "a record read lock";
    case LockKind::RecordWrite: return "a lockf lock";
    case LockKind::RecordPastTheEnd: return "a record lock on a byte past the end";
    case LockKind::OpenFileRead: return "an open file read lock";
    case LockKind::OpenFileWrite: return "an open file write lock";
    }
    return "?";
}

// The pipes close on exec, so that no program that the test starts keeps the lock's holder
// alive; children forked without exec end before the lock is let go.
LockHolder::LockHolder(const std::string& path, LockKind kind) {
    int ready[2];
    int keep[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(keep, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        ::close(keep[1]);
        holdLock(path, kind, ready[1], keep[0]);
    }
    ::close(ready[1]);
    ::close(keep[0]);
    keep_ = keep[1];
    char held = 0;
    ssize_t got = 0;
    while ((got = ::read(ready[0], &held, 1)) < 0 && errno == EINTR) continue;
    ::close(ready[0]);
    holding_ = pid_ > 0 && got == 1;
}

LockHolder::~LockHolder() { release(); }

void LockHolder::release() {
    if (keep_ >= 0) ::close(keep_);
    keep_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    holding_ = false;
}
