#include "child_process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Two heap faults of one kind in two places. Outside the unnamed namespace, and the test
// exports its functions: a backtrace names them, as the fuzzer's names the engine's.
__attribute__((noipa)) void freedTwiceHere(char* block) {
    char* volatile again = block;
    std::free(block);
    std::free(again);
}

__attribute__((noipa)) void freedTwiceThere(char* block) {
    char* volatile again = block;
    block[0] = 1;
    std::free(block);
    std::free(again);
}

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

std::string keyOfHeapFault(void (*fault)(char*)) {
    return failureOf(runChild(
        [&](int) {
            fault(static_cast<char*>(std::malloc(24)));
            _exit(0);
        },
        60, nullptr));
}

// glibc's heap checks say what they found and not where: the key names the functions
// that the backtrace of the abort passes through, so that two faults are two findings
// and one fault is the same finding each time.
TEST(ChildProcess, HeapFaultsAreToldApartByTheirPlace) {
    const std::string here = keyOfHeapFault(freedTwiceHere);
    EXPECT_EQ(here.rfind("heap check: free(): ", 0), 0u) << here;
    EXPECT_NE(here.find(" in freedTwiceHere("), std::string::npos) << here;
    EXPECT_EQ(keyOfHeapFault(freedTwiceHere), here);
    const std::string there = keyOfHeapFault(freedTwiceThere);
    EXPECT_NE(there.find(" in freedTwiceThere("), std::string::npos) << there;
}

std::string keyOfReport(const std::string& report) {
    return failureOf(runChild(
        [&](int) {
            std::fprintf(stderr, "%s", report.c_str());
            std::fflush(stderr);
            _exit(1);
        },
        60, nullptr));
}

// An AddressSanitizer report whose summary names the sanitizer's own code (operator
// delete, memcpy's interceptor) is known by the first frames of its stack outside it.
TEST(ChildProcess, AnAddressSanitizerReportIsToldByItsStackPastTheSanitizer) {
    const auto report = [](const char* address, const char* caller) {
        return std::string("==1==ERROR: AddressSanitizer: attempting double-free on ") + address +
               " in thread T0:\n"
               "    #0 0xf7a8c0f4 in operator delete(void*, unsigned int) "
               "../../../../src/libsanitizer/asan/asan_new_delete.cpp:164\n"
               "    #1 0x8123456 in " +
               caller +
               "\n"
               "    #2 0x8123999 in routine<FreeBank> /w/runtime/core/boundary/routine.h:30:7\n"
               "\nfreed by thread T0 here:\n"
               "    #0 0xf7a8c0f4 in operator delete(void*, unsigned int) "
               "../../../../src/libsanitizer/asan/asan_new_delete.cpp:164\n"
               "SUMMARY: AddressSanitizer: double-free "
               "../../../../src/libsanitizer/asan/asan_new_delete.cpp:164 in operator "
               "delete(void*, unsigned int)\n";
    };
    const std::string bank =
        keyOfReport(report("0xf5a00010", "FreeBank /w/bank_commands.cpp:79:5"));
    EXPECT_EQ(bank, "address sanitizer: double-free in FreeBank bank_commands.cpp:79 from "
                    "routine<FreeBank> routine.h:30");
    EXPECT_EQ(keyOfReport(report("0xf5b00020", "FreeBank /w/bank_commands.cpp:79:5")), bank);
    EXPECT_NE(keyOfReport(report("0xf5a00010", "CloseDir /w/gx_file_system.cpp:77:9")), bank);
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
