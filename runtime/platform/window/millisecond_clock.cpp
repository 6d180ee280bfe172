/*
 * Reads the monotonic clock as wrapping 32-bit milliseconds and measures spans across the wrap.
 */
#include "platform/window/millisecond_clock.h"

#include <time.h>

int wrapMilliseconds(uint64_t milliseconds) { return int(uint32_t(milliseconds)); }

// Unsigned subtraction carries the span over the wrap: from -1 to 1 gives 2.
int elapsedMilliseconds(int from, int to) { return int(uint32_t(to) - uint32_t(from)); }

int systemMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return wrapMilliseconds(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}
