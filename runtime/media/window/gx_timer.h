#pragma once

#include "platform/window/auto_reset_event.h"
#include "platform/window/periodic_timer.h"

#include <atomic>

// A periodic timer that a program waits on. It ticks on a thread of its own; the
// program's thread only reads the count.
class gxTimer {
public:
    explicit gxTimer(int hertz);

    // Blocks until the timer has ticked since the last wait (without pumping the window's
    // messages); the number of ticks since the last wait.
    int wait();

private:
    void timerProc();

    AutoResetEvent event_;
    std::atomic<int> ticks_{0};
    int ticksAtLastWait_ = 0;
    // Last, so that it starts after everything it touches exists and stops first.
    PeriodicTimer timer_;
};

// The period of a timer of the given frequency, at least 1 millisecond: a faster
// timer would never tick. hertz must not be 0.
int timerPeriod(int hertz);
