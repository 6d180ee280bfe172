/*
 * A mutex-guarded flag with a condition variable: signal sets it and wakes one waiter, and a wait
 * that succeeds clears it.
 */
#include "platform/window/auto_reset_event.h"

#include <chrono>

void AutoResetEvent::signal() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    signalled_.notify_one();
}

bool AutoResetEvent::waitFor(int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate sees a signal made before the wait began.
    if (!signalled_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [this] { return set_; }))
        return false;
    set_ = false;
    return true;
}
