#pragma once

#include <functional>
#include <string>

enum class LockTaking { Taken, Busy, Failed };

// The exclusive lock of a file while it is written: its flock and a write lock over all of its
// bytes that belongs to the open file (F_OFD_SETLK). Other programs take one kind or the other
// (flock(1) and many readers the first; lockf, fcntl, databases and some editors the second),
// and on Linux neither kind sees the other, so both are taken, the flock first. Both belong to
// the open file, not to the process: two writers of this program conflict even within one
// process, and closing another descriptor of the file lets neither go.
//
// The file is opened for writing at the path, and the locks taken, waiting for another holder
// of either no longer than about a second, and not at all once stopWaiting (if given) says so:
// Busy then. Nothing is held while it waits. Two writers of this program hold the locks only
// while they write, so each waits for the other; a lock that another program keeps (a reader
// that holds it while it runs) must not hold a save, or a run that a stop signal ends, for as
// long as it likes. Once Taken, the path names the locked file: a file renamed over the path
// while this waited is opened and locked in its turn. Closing lets both locks go, on every
// path. A file system that keeps no locks of a kind (a network one without its lock service)
// has its files written without that kind.
class FileWriteLock {
public:
    FileWriteLock(const std::string& path, const std::function<bool()>& stopWaiting);
    ~FileWriteLock();
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

    LockTaking taking() const { return taking_; }
    // Open for writing on the locked file when Taken.
    int descriptor() const { return fd_; }
    // Lets both locks go and keeps the file open.
    bool unlock();
    // False when the close reports that written bytes were lost.
    bool close();

private:
    LockTaking take(const std::string& path, const std::function<bool()>& stopWaiting);
    LockTaking tryBothLocks();

    int fd_ = -1;
    bool flockHeld_ = false;
    bool recordHeld_ = false;
    LockTaking taking_;
};
