/*
 * Checks the millisecond period timerPeriod derives from a frequency, and that gxTimer::wait
 * returns the ticks elapsed since the previous wait.
 */
#include "media/window/gx_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

namespace {

TEST(TimerPeriod, IsAThousandOverTheFrequencyAndNeverBelowOneMillisecond) {
    // 1000 / 60 truncates to 16; frequencies above 1000 and negative ones are held at 1 ms.
    const std::pair<int, int> cases[] = {{1, 1000}, {60, 16},  {1000, 1},
                                         {1001, 1}, {5000, 1}, {-4, 1}};
    for (const auto& [hertz, period] : cases) EXPECT_EQ(timerPeriod(hertz), period) << hertz;
}

TEST(gxTimer, AWaitReturnsTheTicksSinceThePreviousWait) {
    gxTimer timer(60);
    EXPECT_GE(timer.wait(), 1) << "a loaded machine may let more than one period pass";
    // A 100 ms pause covers about six 16 ms periods.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GE(timer.wait(), 2) << "ticks missed during a pause";
}

TEST(gxTimer, AFrequencyAboveAThousandStillTicks) {
    gxTimer timer(5000);
    EXPECT_GE(timer.wait(), 1);
}

} // namespace
