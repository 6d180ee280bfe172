/*
 * A timer thread counts ticks and signals an event, while wait blocks on that event and returns
 * the ticks counted since the previous wait.
 */
#include "media/window/gx_timer.h"

#include <algorithm>

int timerPeriod(int hertz) { return std::max(1, 1000 / hertz); }

gxTimer::gxTimer(int hertz) : timer_(timerPeriod(hertz), [this] { timerProc(); }) {}

void gxTimer::timerProc() {
    ++ticks_;
    event_.signal();
}

int gxTimer::wait() {
    while (!event_.waitFor(1000)) {
    }
    const int ticks = ticks_;
    const int passed = ticks - ticksAtLastWait_;
    ticksAtLastWait_ = ticks;
    return passed;
}
