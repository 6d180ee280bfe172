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

// A frame of a stack as the reports give it: an AddressSanitizer's or an
// UndefinedBehaviorSanitizer's ("    #N 0x... in <function> <file:line:column>"), and
// the backtrace's of an abort (backtrace_symbols', with the mangled name; none for code
// inlined, which a backtrace does not show).
struct Frame {
    const char* function;
    const char* file;
    const char* mangled;
};

std::string sanitizerStack(const std::vector<Frame>& frames) {
    std::string stack;
    for (size_t k = 0; k < frames.size(); ++k)
        stack += "    #" + std::to_string(k) + " 0x812345" + std::to_string(k) + " in " +
                 frames[k].function + " " + frames[k].file + "\n";
    return stack;
}

std::string backtraceOf(const std::vector<Frame>& frames) {
    std::string stack = "\nunguarded fault: signal 6 at address 0x1, instruction 0x2\nbacktrace:\n";
    for (const Frame& frame : frames)
        if (frame.mangled)
            stack += std::string("/w/ember_fuzz(") + frame.mangled + "+0x1c) [0x8123456]\n";
    return stack;
}

// Code that the C and C++ libraries' headers inline into the engine's functions, or a
// template of theirs made for the engine's types, runs on the engine's behalf: a key
// names the innermost functions of the engine itself, so that two faults that pass
// through the same library code are two findings.
TEST(ChildProcess, AKeyNamesTheEnginesFunctionsPastTheLibrariesHeaders) {
    const Frame size = {"std::vector<gxCanvas*, std::allocator<gxCanvas*> >::size() const",
                        "/usr/include/c++/12/bits/stl_vector.h:919:40",
                        "_ZNKSt6vectorIP8gxCanvasSaIS1_EE4sizeEv"};
    const Frame iterator = {"__gnu_cxx::__normal_iterator<gxCanvas**, std::vector<gxCanvas*, "
                            "std::allocator<gxCanvas*> > >::__normal_iterator(gxCanvas** const&)",
                            "/usr/include/c++/12/bits/stl_iterator.h:1077:20",
                            "_ZN9__gnu_cxx17__normal_iteratorIPP8gxCanvasSt6vectorIS2_SaIS2_"
                            "EEEC2ERKS3_"};
    const Frame end = {"std::vector<gxCanvas*, std::allocator<gxCanvas*> >::end()",
                       "/usr/include/c++/12/bits/stl_vector.h:889:16",
                       "_ZNSt6vectorIP8gxCanvasSaIS1_EE3endEv"};
    const Frame destroy = {"void std::_Destroy<Entity**>(Entity**, Entity**)",
                           "/usr/include/c++/12/bits/stl_construct.h:163:19",
                           "_ZSt8_DestroyIPP6EntityEvT_S3_"};
    const Frame copy = {"memcpy", "/usr/include/i386-linux-gnu/bits/string_fortified.h:29:10",
                        nullptr};
    const Frame frameCount = {"Image::frameCount() const", "/w/runtime/media/image.h:20:5",
                              "_ZNK5Image10frameCountEv"};
    const Frame frames = {"Image::frames() const", "/w/runtime/media/image.h:24:5",
                          "_ZNK5Image6framesEv"};
    const Frame clear = {"clearWorld(bool)", "/w/runtime/scene3d/world.cpp:70:3",
                         "_Z10clearWorldb"};
    const Frame mask = {"MaskImage", "/w/runtime/media/image_commands.cpp:95:5",
                        "_Z9MaskImageiiii"};
    const Frame collide = {"ImagesCollide", "/w/runtime/media/collision_commands.cpp:40:9",
                           "_Z13ImagesCollideiiiiiiii"};
    struct KeyCase {
        const char* what;
        std::vector<Frame> frames;
        const char* header;    // the place of the innermost frame
        const char* engine;    // the engine's frames that a sanitizer's key names
        const char* functions; // and the backtrace's
    };
    const std::vector<KeyCase> cases = {
        {"a vector's size inlined into a function that one command calls",
         {size, frameCount, mask},
         "stl_vector.h:919",
         " in Image::frameCount() const image.h:20 from MaskImage image_commands.cpp:95",
         " in Image::frameCount() const from MaskImage(int, int, int, int)"},
        {"the same that another command calls",
         {size, frameCount, collide},
         "stl_vector.h:919",
         " in Image::frameCount() const image.h:20 from ImagesCollide collision_commands.cpp:40",
         " in Image::frameCount() const from ImagesCollide(int, int, int, int, int, int, int, "
         "int)"},
        {"an iterator that a vector's end makes",
         {iterator, end, frames, mask},
         "stl_iterator.h:1077",
         " in Image::frames() const image.h:24 from MaskImage image_commands.cpp:95",
         " in Image::frames() const from MaskImage(int, int, int, int)"},
        {"a C library header's code and a template function of the C++ library",
         {copy, destroy, clear, collide},
         "string_fortified.h:29",
         " in clearWorld(bool) world.cpp:70 from ImagesCollide collision_commands.cpp:40",
         " in clearWorld(bool) from ImagesCollide(int, int, int, int, int, int, int, int)"},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keyOfReport("==1==ERROR: AddressSanitizer: heap-use-after-free on address "
                              "0xf5a00010 at pc 0x8123 bp 0x1 sp 0x2\n" +
                              sanitizerStack(c.frames) +
                              "\nSUMMARY: AddressSanitizer: heap-use-after-free " +
                              c.frames[0].file + " in size\n"),
                  std::string("address sanitizer: heap-use-after-free") + c.engine)
            << c.what;
        EXPECT_EQ(keyOfReport("free(): invalid pointer" + backtraceOf(c.frames)),
                  std::string("heap check: free(): invalid pointer") + c.functions)
            << c.what;
        EXPECT_EQ(keyOfReport(std::string(c.frames[0].file) +
                              ": runtime error: load of null pointer of type 'int'\n" +
                              sanitizerStack(c.frames)),
                  std::string("undefined behaviour at ") + c.header + c.engine +
                      ": load of null pointer of type 'int'")
            << c.what;
    }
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
