/*
 * Checks how system milliseconds are wrapped into a signed 32-bit count and how elapsed time is
 * measured across that wrap. It also checks that an auto-reset event holds one pending signal, and
 * that a periodic timer stops ticking once destroyed.
 */
#include "platform/window/auto_reset_event.h"
#include "platform/window/millisecond_clock.h"
#include "platform/window/periodic_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <thread>

namespace {

// 24 × 60 × 60 × 1000.
constexpr uint64_t millisecondsPerDay = 86400000;

TEST(MillisecondClock, WrapsAsASigned32BitCount) {
    EXPECT_EQ(wrapMilliseconds(0), 0);
    EXPECT_EQ(wrapMilliseconds(uint64_t(INT_MAX)), INT_MAX);
    EXPECT_EQ(wrapMilliseconds(uint64_t(INT_MAX) + 1), INT_MIN);
    // Only the low 32 bits are kept: 2^32 + 5 becomes 5.
    EXPECT_EQ(wrapMilliseconds((uint64_t(1) << 32) + 5), 5);
    // 2^31 ms is about 24.86 days, so 24.8 days is still positive and 24.9 has wrapped negative.
    EXPECT_GT(wrapMilliseconds(millisecondsPerDay * 248 / 10), 0) << "24.8 days";
    EXPECT_LT(wrapMilliseconds(millisecondsPerDay * 249 / 10), 0) << "24.9 days";
}

TEST(MillisecondClock, ElapsedTimeSpansTheWrap) {
    // Five steps reach INT_MAX, one more wraps to INT_MIN, and four more reach INT_MIN + 4, for 10
    // in all.
    EXPECT_EQ(elapsedMilliseconds(INT_MAX - 5, INT_MIN + 4), 10);
    EXPECT_EQ(elapsedMilliseconds(-20, 30), 50);
    const int before = systemMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(elapsedMilliseconds(before, systemMilliseconds()), 20);
}

TEST(AutoResetEvent, AWaitThatSeesTheSignalClearsIt) {
    AutoResetEvent event;
    EXPECT_FALSE(event.waitFor(0));
    event.signal();
    // Signals do not add up: after two signals, one wait clears the event.
    event.signal();
    EXPECT_TRUE(event.waitFor(0));
    EXPECT_FALSE(event.waitFor(0));
}

// Polls until the condition holds; a bound on the wait, not an assertion about time.
template <typename Condition> bool eventually(Condition condition) {
    // Allows about ten seconds (1000 × 10 ms) before giving up.
    for (int i = 0; i < 1000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

TEST(PeriodicTimer, TicksUntilDestroyed) {
    std::atomic<int> ticks{0};
    auto timer = std::make_unique<PeriodicTimer>(1, [&ticks] { ++ticks; });
    ASSERT_TRUE(eventually([&] { return ticks >= 3; }));
    timer.reset();
    const int afterStop = ticks;
    // Once the destructor returns, no tick runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks, afterStop);
}

} // namespace
