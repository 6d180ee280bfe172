#pragma once

#include <cstdint>

// The lowest address of the calling thread's stack that the thread may use (a guard page,
// where there is one, lies below it), or 0 when the system does not tell. A recursion that
// goes below it faults.
uintptr_t lowestStackAddress();
