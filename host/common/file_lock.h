#pragma once

#include <functional>

enum class LockTaking { Taken, Busy, Failed };

// Takes the exclusive lock (flock) of the file open on the descriptor, waiting for another
// holder of a lock on it no longer than about a second, and not at all once stopWaiting (if
// given) says so: Busy then. Two writers of this program hold it only while they write, so
// each waits for the other; a lock that another program keeps (a reader that holds it while
// it runs) must not hold a save, or a run that a stop signal ends, for as long as it likes.
LockTaking lockForWriting(int fd, const std::function<bool()>& stopWaiting);
