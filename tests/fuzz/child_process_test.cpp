#include "child_process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A campaign's child says a line for every step, millions in an hour where the kernel
// runs the engine: what the fuzzer keeps of them must not grow with their number (it
// once kept them all and ran out of its 32-bit address space).
TEST(ChildProcess, MillionsOfLinesLeaveTheParentsMemoryFlat) {
    const long before = peakResidentKilobytes();
    long heard = 0;
    const ChildOutcome outcome = runChild(
        [](int fd) {
            const std::string step = "step " + std::string(200, 's');
            for (int i = 0; i < 1000000; ++i) sayLine(fd, step);
            sayLine(fd, "fault access violation in Cls");
            sayLine(fd, "end 1");
            _exit(3);
        },
        60, [&](const std::string&) { ++heard; });
    EXPECT_EQ(heard, 1000002);
    EXPECT_EQ(failureOf(outcome), "access violation in Cls");
    EXPECT_LT(peakResidentKilobytes() - before, 64 * 1024) << "kilobytes the fuzzer grew by";
}

TEST(ChildProcess, AHangIsToldByTheLastLine) {
    const ChildOutcome outcome = runChild(
        [](int fd) {
            sayLine(fd, "step 1 Cls");
            sayLine(fd, "step 2 Flip");
            sleep(30);
        },
        1, nullptr);
    EXPECT_TRUE(outcome.hung);
    EXPECT_EQ(failureOf(outcome), "hang after: step 2 Flip");
}

// The heap check's line is the key, whatever the emulator adds to it on the same line: a
// replay whose core was not dumped fails the same way.
TEST(ChildProcess, AHeapChecksKeyLeavesOutTheEmulatorsWord) {
    std::vector<std::string> keys;
    for (const char* emulator : {"qemu: uncaught target signal 6 (Aborted) - core dumped\n",
                                 "qemu: uncaught target signal 6 (Aborted)\n", "\n"}) {
        const ChildOutcome outcome = runChild(
            [&](int) {
                std::fprintf(stderr, "free(): invalid pointer%s", emulator);
                std::fflush(stderr);
                _exit(134);
            },
            60, nullptr);
        keys.push_back(failureOf(outcome));
    }
    EXPECT_EQ(keys, std::vector<std::string>(3, "heap check: free(): invalid pointer"));
}

// What a sanitizer's report says of values and addresses comes from whatever the memory
// held: the key is the place and the kind of the fault.
TEST(ChildProcess, AnUndefinedBehavioursKeyLeavesOutItsValues) {
    std::vector<std::string> keys;
    for (const char* report :
         {"a/canvas.cpp:314:56: runtime error: member call on misaligned address 0xa5a5a5a5 for "
          "type 'struct gxFont', which requires 4 byte alignment\n",
          "a/canvas.cpp:314:56: runtime error: member call on misaligned address 0x03a5a503 for "
          "type 'struct gxFont', which requires 4 byte alignment\n"}) {
        const ChildOutcome outcome = runChild(
            [&](int) {
                std::fprintf(stderr, "%s", report);
                std::fflush(stderr);
                _exit(1);
            },
            60, nullptr);
        keys.push_back(failureOf(outcome));
    }
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(keys[0], "undefined behaviour at canvas.cpp:314: member call on misaligned address "
                       "N for type 'struct gxFont'");
}

// A fault that the engine's handler reports outside any step ends the process with exit
// code 1: the key is its message.
TEST(ChildProcess, AFaultReportedByTheEnginesHandlerIsNamedByItsMessage) {
    const ChildOutcome outcome = runChild(
        [](int) {
            std::fprintf(stderr, "Error!: Memory access violation\n");
            std::fflush(stderr);
            _exit(1);
        },
        60, nullptr);
    EXPECT_EQ(failureOf(outcome), "fault outside a step: Memory access violation");
}

} // namespace
