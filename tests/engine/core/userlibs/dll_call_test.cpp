/*
 * Tests CallDLL running inside a program. Banks built with CreateBank and PokeByte reach the test
 * library's functions as a block address and a size, and the results are copied into variables
 * outside the run. CopyBlock is stdcall and Describe is cdecl, so repeated calls check that the
 * stack stays balanced under both conventions. CallBack re-enters CallDLL from inside a called
 * function. Missing libraries, missing functions and an empty library name all give 0.
 */
#include "command_calls.h"
#include "core/boundary/object_handle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// CallDLL inside a run (its banks are checked), with results kept outside it.
int callDll(const char* library, const char* function, int in, int out) {
    return call<int>("CallDLL", text(library), text(function), in, out);
}

// Creates a bank of exactly the byte count and writes each byte in, so the bank's size equals the
// text's length.
int bankWith(const std::string& bytes) {
    const int bank = call<int>("CreateBank", static_cast<int>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) call("PokeByte", bank, static_cast<int>(i), bytes[i]);
    return bank;
}

// Reads the bank back byte by byte up to its current size.
std::string bytesOf(int bank) {
    std::string bytes;
    for (int i = 0; i < call<int>("BankSize", bank); ++i)
        bytes += char(call<int>("PeekByte", bank, i));
    return bytes;
}

TEST(CallDLL, CallsStdcallAndCdeclFunctionsWithTheirBanks) {
    int copied = 0, described = 0, withoutBanks = 0;
    std::string output;
    const std::vector<std::string> events = runAsProgram([&] {
        const int in = bankWith("hello");
        const int out = call<int>("CreateBank", 8);
        // CopyBlock copies min(5, 8) = 5 bytes, and the 3 remaining bytes of the new bank stay
        // zero, as the expected output shows.
        copied = callDll("embertest.dll", "CopyBlock", in, out);
        output = bytesOf(out);
        described = callDll("embertest.dll", "Describe", in, out);
        withoutBanks = callDll("embertest.dll", "Describe", 0, 0);
    });
    EXPECT_THAT(events, ElementsAre("stop", "info Program has ended"));
    EXPECT_EQ(copied, 5);
    EXPECT_EQ(output, std::string("hello\0\0\0", 8));
    // Describe encodes its arguments: 1 * 1000000 + 5 * 1000 + 1 * 100 + 8 = 1005108.
    EXPECT_EQ(described, 1005108) << "in given, 5 bytes, out given, 8 bytes";
    // Bank 0 is passed as a null block of size 0, so every term of Describe's sum is zero.
    EXPECT_EQ(withoutBanks, 0) << "no blocks and sizes 0";
}

TEST(CallDLL, TheStackStaysBalancedOverManyCallsOfBothKinds) {
    int total = 0;
    runAsProgram([&] {
        const int in = bankWith("abc");
        const int out = call<int>("CreateBank", 3);
        for (int i = 0; i < 500; ++i) {
            total += callDll("embertest.dll", "CopyBlock", in, out);
            total += callDll("embertest.dll", "Describe", 0, out);
        }
    });
    // Each iteration adds CopyBlock's 3 bytes and Describe's 0 + 0 + 100 + 3 = 103, for a null
    // input and a 3-byte output bank.
    EXPECT_EQ(total, 500 * (3 + 103));
}

TEST(CallDLL, ACallFromInsideACalledFunctionKeepsBothStacks) {
    int result = 0;
    runAsProgram([&] {
        const int innerIn = bankWith("four");
        const int outer = call<int>("CreateBank", 20);
        // The 20-byte bank holds five 4-byte values in the order CallBack reads them: the CallDLL
        // routine's address, the library and function name handles, then the in and out banks.
        call("PokeInt", outer, 0, handleOf(commandAddress("CallDLL")));
        call("PokeInt", outer, 4, handleOf(text("embertest.dll")));
        call("PokeInt", outer, 8, handleOf(text("Describe")));
        call("PokeInt", outer, 12, innerIn);
        call("PokeInt", outer, 16, 0);
        result = callDll("embertest.dll", "CallBack", outer, 0);
    });
    // The inner call is Describe with the 4-byte bank and no output, which gives 1000000 + 4000 =
    // 1004000, and CallBack adds 1.
    EXPECT_EQ(result, 1004000 + 1);
}

TEST(CallDLL, MissingLibrariesAndFunctionsGiveZero) {
    std::vector<int> results;
    const std::vector<std::string> events = runAsProgram([&] {
        results.push_back(callDll("nosuchlibrary.dll", "Describe", 0, 0));
        results.push_back(callDll("embertest.dll", "NoSuchFunction", 0, 0));
        // Multiply is found, so its 0 * 0 gives 0, and adding 7 tells that result apart from the
        // not-found 0.
        results.push_back(callDll("embertest.dll", "Multiply", 0, 0) + 7); // found: 0 * 0
        // A second lookup of the same missing library still gives 0.
        results.push_back(callDll("nosuchlibrary.dll", "Describe", 0, 0));
        // An empty name is no library, not the engine's own symbols (strlen would give 5).
        results.push_back(callDll("", "strlen", bankWith(std::string("hello", 6)), 0));
    });
    EXPECT_THAT(events, ElementsAre("stop", "info Program has ended"));
    EXPECT_THAT(results, ElementsAre(0, 0, 7, 0, 0));
}

} // namespace
