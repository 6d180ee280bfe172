#pragma once

#include <condition_variable>
#include <mutex>

// An event that one thread signals and another waits for; a wait that sees it signalled
// clears it again.
class AutoResetEvent {
public:
    void signal();
    // True when the event was signalled within the time.
    bool waitFor(int milliseconds);

private:
    std::mutex mutex_;
    std::condition_variable signalled_;
    bool set_ = false;
};
