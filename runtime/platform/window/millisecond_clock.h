#pragma once

#include <cstdint>

// Milliseconds since the system started, as a signed 32-bit count that wraps: it turns
// negative after about 24.8 days.
int systemMilliseconds();

// A millisecond count cut to the clock's 32 bits.
int wrapMilliseconds(uint64_t milliseconds);

// Milliseconds from one reading of the clock to a later one, across a wrap.
int elapsedMilliseconds(int from, int to);
