#include "platform/faults/process_end.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

namespace {

constexpr int firstCode = 2;
constexpr int secondCode = 3;

std::atomic<bool> secondMayEnd{false};
std::atomic<bool> secondEnds{false};
std::atomic<bool> secondSaved{false};

void saveOfTheSecond() { secondSaved = true; }

// The second thread is let end the process while the first writes its files out; once it
// is about to, it is given two seconds more to report, save and end the process, as it would
// were it let go on.
void saveOfTheFirstWhileTheSecondEnds() {
    secondMayEnd = true;
    while (!secondEnds) usleep(1000);
    for (int tenth = 0; tenth < 20 && !secondSaved; ++tenth) usleep(100'000);
}

[[noreturn]] void twoThreadsEndTheProcess() {
    std::thread second([] {
        while (!secondMayEnd) usleep(1000);
        secondEnds = true;
        endProcessFromHandler("Error!", "second", saveOfTheSecond, secondCode);
    });
    second.detach();
    endProcessFromHandler("Error!", "first", saveOfTheFirstWhileTheSecondEnds, firstCode);
}

void saveThatFaults() { endProcessFromHandler("Error!", "again", nullptr, secondCode); }

} // namespace

using ProcessEndDeathTest = ::testing::Test;

// A lost display met by two threads at once is reported once, its files written out once.
TEST_F(ProcessEndDeathTest, TheFirstEndingAloneReportsSavesAndEnds) {
    EXPECT_EXIT(twoThreadsEndTheProcess(), ::testing::ExitedWithCode(firstCode),
                "^Error!: first\n$");
}

// A fault while the files are written out ends the process at once, as the first ending
// said it would end.
TEST_F(ProcessEndDeathTest, AnEndingWhileItSavesEndsAtOnceWithTheFirstCode) {
    EXPECT_EXIT(endProcessFromHandler("Error!", "first", saveThatFaults, firstCode),
                ::testing::ExitedWithCode(firstCode), "^Error!: first\n$");
}
