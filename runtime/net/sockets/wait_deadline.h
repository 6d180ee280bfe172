#pragma once

#include "platform/window/millisecond_clock.h"

// The time left of a time-out that several waits share, read from the runtime's
// millisecond clock. A time-out of 0 (or less) leaves 0: every wait then only polls.
class WaitDeadline {
public:
    explicit WaitDeadline(int timeout)
        : timeout_(timeout), start_(timeout > 0 ? systemMilliseconds() : 0) {}

    int remaining() const {
        if (timeout_ <= 0) return 0;
        const int left = timeout_ - elapsedMilliseconds(start_, systemMilliseconds());
        return left > 0 ? left : 0;
    }

private:
    int timeout_;
    int start_;
};
