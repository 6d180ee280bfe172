/*
 * Checks, on the first thread and on a thread created with a 1 MiB stack, that the lowest stack
 * address the engine reports can really be used. Each thread records its own frame and that
 * address, then touches stack near it, and a fault there ends the test.
 */
#include "platform/memory/thread_stack.h"

#include "stack_depth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <pthread.h>

namespace {

// frame and lowest are kept as integers so the tests can compare them and take their distance;
// reached turns true only after the callback has written its 512-byte buffer.
struct Reach {
    uintptr_t frame = 0;
    uintptr_t lowest = 0;
    bool reached = false;
};

// Uses the stack down to less than 2 KiB above the lowest address it is given: where
// that address lies below the end of the stack, this faults.
__attribute__((noinline)) Reach reachTheLowestAddress() {
    Reach reach;
    reach.frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    reach.lowest = lowestStackAddress();
    callWithStackLeft(0, [&] {
        // volatile keeps the writes from being dropped, and writing both ends of the buffer
        // touches its lowest and highest bytes, whichever lies nearer the stack's end.
        volatile char bottom[512];
        bottom[0] = 1;
        bottom[sizeof bottom - 1] = bottom[0];
        reach.reached = true;
    });
    return reach;
}

TEST(ThreadStack, TheFirstThreadUsesItsStackDownToTheLowestAddress) {
    const Reach reach = reachTheLowestAddress();
    EXPECT_NE(reach.lowest, 0u);
    EXPECT_LT(reach.lowest, reach.frame);
    EXPECT_TRUE(reach.reached);
}

TEST(ThreadStack, AnotherThreadUsesItsStackDownToTheLowestAddressWithinItsSize) {
    constexpr size_t stackSize = 1 << 20;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    Reach reach;
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* out) -> void* {
                      *static_cast<Reach*>(out) = reachTheLowestAddress();
                      return nullptr;
                  },
                  &reach),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_NE(reach.lowest, 0u);
    EXPECT_LT(reach.lowest, reach.frame);
    // frame - lowest is unsigned; the check above makes it a true distance, which must stay under
    // the 1 MiB the thread was created with.
    EXPECT_LT(reach.frame - reach.lowest, stackSize);
    EXPECT_TRUE(reach.reached);
}

} // namespace
