#include "stack_depth.h"

#include "platform/memory/thread_stack.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t levelSize = 1024;

// Goes a level deeper until the level lies at or below lastLevel, then calls body. A level
// takes a little more than levelSize, so the last one lies less than a level below
// lastLevel. The level is used after the call, which therefore cannot become a jump that
// would leave the stack where it is.
__attribute__((noinline)) void descend(uintptr_t lastLevel, const std::function<void()>& body) {
    volatile char level[levelSize];
    level[0] = 1;
    if (reinterpret_cast<uintptr_t>(&level[0]) > lastLevel)
        descend(lastLevel, body);
    else
        body();
    level[1] = level[0];
}

} // namespace

void callWithStackLeft(size_t left, const std::function<void()>& body) {
    const uintptr_t lowest = lowestStackAddress();
    if (!lowest) std::abort();
    descend(lowest + left + 2 * levelSize, body);
}
