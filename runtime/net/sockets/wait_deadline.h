#pragma once

#include "platform/window/millisecond_clock.h"

// The time left of a time-out that several waits share, read from the runtime's
// millisecond clock. The time runs from the first wait: what comes before it never
// waits, and a transfer that needs no wait costs no clock reading. A time-out of 0 (or
// less) leaves 0: every wait then only polls.
class WaitDeadline {
public:
    explicit WaitDeadline(int timeout) : timeout_(timeout) {}

    int remaining() {
        if (timeout_ <= 0) return 0;
        const int now = systemMilliseconds();
        if (!started_) {
            start_ = now;
            started_ = true;
        }
        const int left = timeout_ - elapsedMilliseconds(start_, now);
        return left > 0 ? left : 0;
    }

private:
    int timeout_;
    int start_ = 0;
    bool started_ = false;
};
