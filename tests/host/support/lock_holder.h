#pragma once

#include <string>
#include <sys/types.h>

// The kinds of lock that other programs take on a file. On Linux a flock and a record lock
// (fcntl, lockf) do not see each other; a record lock belongs to the process, or, taken with
// F_OFD_SETLK, to the open file.
enum class LockKind {
    FlockShared,      // a reader that holds the file while it runs
    FlockExclusive,   // flock(1), a writer
    RecordRead,       // fcntl(F_SETLK) with F_RDLCK over the whole file
    RecordWrite,      // lockf(F_TLOCK) from the start: Python's fcntl.lockf, editors
    RecordPastTheEnd, // one byte far past the end, where a database keeps its lock bytes
    OpenFileRead,     // F_OFD_SETLK with F_RDLCK over the whole file
    OpenFileWrite,    // F_OFD_SETLK with F_WRLCK over the whole file
};

inline constexpr LockKind kEveryLockKind[] = {
    LockKind::FlockShared,   LockKind::FlockExclusive,   LockKind::RecordRead,
    LockKind::RecordWrite,   LockKind::RecordPastTheEnd, LockKind::OpenFileRead,
    LockKind::OpenFileWrite,
};

const char* lockKindName(LockKind kind);

// Another process that holds a lock of the kind on the file: the constructor returns once the
// lock is held (or could not be taken: holding() is false then), and the lock stays until
// release() or the object's end, which wait until the process has ended and let it go.
class LockHolder {
public:
    LockHolder(const std::string& path, LockKind kind);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holding() const { return holding_; }
    void release();

private:
    pid_t pid_ = -1;
    int keep_ = -1; // the holder keeps the lock until this end of its pipe closes
    bool holding_ = false;
};
