/*
 * Tests of the bank commands, each called by name through call<> as a program would call it. They
 * cover capacity growth and shrinking, byte order, overlapping copies, transfers to and from
 * streams, freeing, the range and existence checks with and without a debugger, and the order of
 * the registered signatures. bankBehind reaches the ebBank behind a handle, so capacity and the
 * data pointer can be checked even though no command exposes them. Tests that depend on the end of
 * a program run their body through runAsProgram and compare the events it records.
 */
#include "command_calls.h"
#include "core/banks/bank_commands.h"
#include "core/banks/eb_bank.h"
#include "core/boundary/object_handle.h"
#include "memory_stream.h"
#include "registered_signatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using ::testing::Each;
using ::testing::ElementsAre;

namespace {

using namespace std::string_literals;

// The handle must name a live bank, because the result is dereferenced at once.
const ebBank& bankBehind(int handle) { return *objectOfHandle<ebBank>(handle); }

// Reads from from up to to, with to excluded, and each byte goes through PeekByte, so the
// command's own reading is what gets compared.
std::vector<int> bytesOf(int bank, int from, int to) {
    std::vector<int> bytes;
    for (int i = from; i < to; ++i) bytes.push_back(call<int>("PeekByte", bank, i));
    return bytes;
}

void fill(int bank, int from, int to, int value) {
    for (int i = from; i < to; ++i) call("PokeByte", bank, i, value);
}

// Ten bytes get a capacity of 16. Growth tries half again and rounds up to a multiple of 16: for
// 20, 16 * 3 / 2 = 24, which becomes 32. For 100, 32 * 3 / 2 = 48 is too small, so 100 itself is
// rounded up, to 112.
TEST(Banks, CapacityGrowsByHalfAndEveryGainedByteReadsZero) {
    const int bank = call<int>("CreateBank", 10);
    EXPECT_EQ(call<int>("BankSize", bank), 10);
    EXPECT_EQ(bankBehind(bank).capacity, 16);
    fill(bank, 0, 10, 0xAA);

    call("ResizeBank", bank, 20);
    EXPECT_EQ(bankBehind(bank).capacity, 32) << "16 * 3 / 2 = 24, rounded up";
    EXPECT_THAT(bytesOf(bank, 0, 10), Each(0xAA)) << "the content moves with the block";
    EXPECT_THAT(bytesOf(bank, 10, 20), Each(0));

    call("ResizeBank", bank, 100);
    EXPECT_EQ(bankBehind(bank).capacity, 112) << "48 is too small: 100 rounded up";
    EXPECT_THAT(bytesOf(bank, 20, 100), Each(0));
    call("FreeBank", bank);
}

// Shrinking to 4 and regrowing to 10 stays inside the capacity of 16, so the block does not move,
// yet bytes 4 to 9, written as 7, read 0 afterwards.
TEST(Banks, ShrinkingKeepsTheBlockAndRegainedBytesReadZero) {
    const int bank = call<int>("CreateBank", 10);
    fill(bank, 0, 10, 7);
    const char* block = bankBehind(bank).data;
    call("ResizeBank", bank, 4);
    call("ResizeBank", bank, 10);
    EXPECT_EQ(bankBehind(bank).data, block);
    EXPECT_EQ(bankBehind(bank).capacity, 16);
    EXPECT_THAT(bytesOf(bank, 0, 4), Each(7));
    EXPECT_THAT(bytesOf(bank, 4, 10), Each(0));
    call("FreeBank", bank);
}

// Even a bank created with -5 gets a handle that must be freed.
TEST(Banks, SizesBelowZeroCountAsZero) {
    const int empty = call<int>("CreateBank", 0);
    const int negative = call<int>("CreateBank", -5);
    EXPECT_EQ(call<int>("BankSize", empty), 0);
    EXPECT_EQ(call<int>("BankSize", negative), 0);
    call("ResizeBank", empty, -3);
    EXPECT_EQ(call<int>("BankSize", empty), 0);
    call("FreeBank", empty);
    call("FreeBank", negative);
}

TEST(Banks, ValuesAreLittleEndianAtAnyOffset) {
    const int bank = call<int>("CreateBank", 16);
    // PokeInt stores the bytes 78 56 34 12 from offset 0, so byte 0 reads 0x78 and the short at
    // offset 2 reads 0x1234.
    call("PokeInt", bank, 0, 0x12345678);
    EXPECT_EQ(call<int>("PeekByte", bank, 0), 0x78);
    EXPECT_EQ(call<int>("PeekShort", bank, 2), 0x1234);
    // Only the low 8 bits are kept: 300 - 256 = 44.
    call("PokeByte", bank, 4, 300);
    EXPECT_EQ(call<int>("PeekByte", bank, 4), 44);
    // PeekShort reads without sign, so -1 comes back as 65535, while PeekInt at the odd offset 7
    // keeps the sign of -2.
    call("PokeShort", bank, 5, -1);
    EXPECT_EQ(call<int>("PeekShort", bank, 5), 65535);
    call("PokeInt", bank, 7, -2);
    EXPECT_EQ(call<int>("PeekInt", bank, 7), -2);
    EXPECT_THAT(bytesOf(bank, 7, 11), ElementsAre(0xFE, 0xFF, 0xFF, 0xFF));
    // PeekInt at offset 11 reads the float's IEEE single-precision bits, 0x3FC00000 for 1.5.
    call("PokeFloat", bank, 11, 1.5f);
    EXPECT_EQ(call<int>("PeekInt", bank, 11), 0x3FC00000);
    EXPECT_EQ(call<float>("PeekFloat", bank, 11), 1.5f);
    call("FreeBank", bank);
}

// Each case pokes the bytes 1 to 6 and copies within the same bank. The results match a copy made
// as if through a buffer: copying from 0 to 1 gives 1,1,2,3,4,6, where a forward byte-by-byte copy
// would have spread the 1 along.
TEST(Banks, CopyBankIsSafeForOverlappingRanges) {
    struct CopyCase {
        int from, to, count;
        std::vector<int> expected;
    };
    const CopyCase cases[] = {
        {0, 1, 4, {1, 1, 2, 3, 4, 6}},
        {1, 0, 4, {2, 3, 4, 5, 5, 6}},
        {0, 0, 6, {1, 2, 3, 4, 5, 6}},
        {2, 6, 0, {1, 2, 3, 4, 5, 6}}, // nothing, at the very end
    };
    for (const CopyCase& c : cases) {
        const int bank = call<int>("CreateBank", 6);
        for (int i = 0; i < 6; ++i) call("PokeByte", bank, i, i + 1);
        call("CopyBank", bank, c.from, bank, c.to, c.count);
        EXPECT_EQ(bytesOf(bank, 0, 6), c.expected) << c.from << " to " << c.to;
        call("FreeBank", bank);
    }

    // 0x04030201 is stored as 01 02 03 04, so three bytes taken from offset 1 land as 2, 3 and 4
    // at offsets 5 to 7.
    const int source = call<int>("CreateBank", 4);
    const int destination = call<int>("CreateBank", 8);
    call("PokeInt", source, 0, 0x04030201);
    call("CopyBank", source, 1, destination, 5, 3);
    EXPECT_THAT(bytesOf(destination, 0, 8), ElementsAre(0, 0, 0, 0, 0, 2, 3, 4));
    call("FreeBank", source);
    call("FreeBank", destination);
}

TEST(Banks, BytesMoveBetweenBanksAndAnyStream) {
    const int bank = call<int>("CreateBank", 8);
    MemoryStream stream("wxyz");
    // The read asks for 6 bytes at offset 2, which fit in 8, but the stream holds only 4, and the
    // count returned is 4.
    EXPECT_EQ(call<int>("ReadBytes", bank, handleOf(&stream), 2, 6), 4)
        << "what the stream delivered";
    EXPECT_THAT(bytesOf(bank, 0, 8), ElementsAre(0, 0, 'w', 'x', 'y', 'z', 0, 0));
    // Bytes 3 to 6 are x, y, z and the untouched zero at offset 6, which is why the output ends in
    // a NUL.
    EXPECT_EQ(call<int>("WriteBytes", bank, handleOf(&stream), 3, 4), 4);
    EXPECT_EQ(stream.output, "xyz\0"s);
    call("FreeBank", bank);
}

// A handle already freed and handle 0 both pass FreeBank without error, so the run ends normally.
TEST(Banks, FreeingAnUnknownBankDoesNothing) {
    const int bank = call<int>("CreateBank", 4);
    call("FreeBank", bank);
    const std::vector<std::string> events = runAsProgram([=] {
        call("FreeBank", bank);
        call("FreeBank", 0);
    });
    EXPECT_THAT(events, ElementsAre("stop", "info Program has ended"));
}

TEST(Banks, BanksLeftByTheProgramAreFreedAtItsEnd) {
    // left is static so that the two lambdas, which capture nothing, can share it. The end of the
    // first run frees the bank, so the second run stops with the missing-bank error.
    static int left;
    runAsProgram([] { left = call<int>("CreateBank", 32); });
    EXPECT_THAT(runAsProgram([] { call<int>("BankSize", left); }),
                ElementsAre("stop", "error ebBank does not exist"));
}

// One body to run as its own program, with the error it must stop with.
struct CheckCase {
    const char* what;
    std::function<void()> body;
    const char* error; // null: the run ends normally
};

TEST(BankChecks, RaiseTheirErrorsWithADebuggerAttached) {
    static int bank, freed;
    static MemoryStream stream;
    runAsProgram([] {}); // a run of its own frees what earlier tests left
    bank = call<int>("CreateBank", 8);
    freed = call<int>("CreateBank", 8);
    // freed now holds a handle that no longer names a bank.
    call("FreeBank", freed);
    // file is captured by copy in the lambdas that need it, while bank and freed are statics read
    // when each body runs, so the handles remade after every case reach the next one.
    const int file = handleOf(&stream);
    const char* range = "Offset out of range";
    const char* missing = "ebBank does not exist";
    // The edges of the range checks on an 8-byte bank: an int needs offset + 4 <= 8, so 4 passes
    // and 5 fails, and a short passes at 6 and fails at 7. INT_MAX as an offset, and a CopyBank
    // count that is negative or overflows offset plus count, must fail instead of wrapping round.
    const CheckCase cases[] = {
        {"PeekInt at 4", [] { call<int>("PeekInt", bank, 4); }, nullptr},
        {"PeekInt at 5", [] { call<int>("PeekInt", bank, 5); }, range},
        {"PokeInt at 5", [] { call("PokeInt", bank, 5, 1); }, range},
        {"PeekFloat at 5", [] { call<float>("PeekFloat", bank, 5); }, range},
        {"PokeShort at 6", [] { call("PokeShort", bank, 6, 1); }, nullptr},
        {"PokeShort at 7", [] { call("PokeShort", bank, 7, 1); }, range},
        {"PeekByte at 8", [] { call<int>("PeekByte", bank, 8); }, range},
        {"PeekByte at -1", [] { call<int>("PeekByte", bank, -1); }, range},
        {"PokeInt at INT_MAX", [] { call("PokeInt", bank, INT_MAX, 1); }, range},
        {"BankSize of a freed bank", [] { call<int>("BankSize", freed); }, missing},
        {"ResizeBank of 0", [] { call("ResizeBank", 0, 4); }, missing},
        {"PeekByte of a freed bank", [] { call<int>("PeekByte", freed, 0); }, missing},
        {"CopyBank whole", [] { call("CopyBank", bank, 0, bank, 0, 8); }, nullptr},
        {"CopyBank past the source", [] { call("CopyBank", bank, 1, bank, 0, 8); }, range},
        {"CopyBank past the destination", [] { call("CopyBank", bank, 0, bank, 1, 8); }, range},
        {"CopyBank negative count", [] { call("CopyBank", bank, 4, bank, 0, -2); }, range},
        {"CopyBank overflowing end", [] { call("CopyBank", bank, 4, bank, 0, INT_MAX); }, range},
        {"CopyBank from a freed bank", [] { call("CopyBank", freed, 0, bank, 0, 1); }, missing},
        {"CopyBank to a freed bank", [] { call("CopyBank", bank, 0, freed, 0, 1); }, missing},
        {"ReadBytes of stream 0", [] { call<int>("ReadBytes", bank, 0, 0, 4); },
         "Stream does not exist"},
        {"ReadBytes out of range before the stream", [] { call<int>("ReadBytes", bank, 0, 6, 4); },
         range},
        {"WriteBytes negative offset", [=] { call<int>("WriteBytes", bank, file, -1, 2); }, range},
        {"WriteBytes inside", [=] { call<int>("WriteBytes", bank, file, 0, 8); }, nullptr},
        {"CallDLL with a freed in bank",
         [] { call<int>("CallDLL", text("x.dll"), text("f"), freed, 0); }, missing},
        {"CallDLL with a freed out bank",
         [] { call<int>("CallDLL", text("x.dll"), text("f"), bank, freed); }, missing},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> events = runAsProgram(c.body);
        if (c.error)
            EXPECT_THAT(events, ElementsAre("stop", std::string("error ") + c.error));
        else
            EXPECT_THAT(events, ElementsAre("stop", "info Program has ended"));
        // Each run ends with every bank freed: make the two again for the next case.
        bank = call<int>("CreateBank", 8);
        freed = call<int>("CreateBank", 8);
        call("FreeBank", freed);
    }
    call("FreeBank", bank);
}

// With false passed to runAsProgram, out-of-range operations raise nothing and move no byte.
TEST(BankChecks, WithoutADebuggerBlocksOutsideTheBankMoveNothing) {
    static int bank, delivered, content;
    static MemoryStream stream("abcdef");
    const std::vector<std::string> events = runAsProgram(
        [] {
            bank = call<int>("CreateBank", 4);
            call("PokeInt", bank, 0, 0x01020304);
            // This copy would reach bytes 2 to 5 of a 4-byte bank, and content later shows that
            // nothing moved.
            call("CopyBank", bank, 0, bank, 2, 4);
            call("CopyBank", bank, 0, bank, 0, -1);
            // Offset 2 plus count 4 passes the end of the bank, so delivered is 0 and the stream's
            // position stays at 0.
            delivered = call<int>("ReadBytes", bank, handleOf(&stream), 2, 4);
            call<int>("WriteBytes", bank, handleOf(&stream), -1, 2);
            content = call<int>("PeekInt", bank, 0);
        },
        false);
    // Not even the program-ended info is recorded in this mode.
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(content, 0x01020304);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(stream.position, 0u);
    EXPECT_EQ(stream.output, "");
}

// Signatures are compared text for text. The leading sigil gives the result type (% int, # float,
// $ string), each parameter carries its own sigil, and =value marks a default.
TEST(BankModule, RegistersItsSixteenCommandsInOrder) {
    const std::vector<std::string> expected = {
        "%CreateBank%size=0",
        "FreeBank%bank",
        "%BankSize%bank",
        "ResizeBank%bank%size",
        "CopyBank%src_bank%src_offset%dest_bank%dest_offset%count",
        "%PeekByte%bank%offset",
        "%PeekShort%bank%offset",
        "%PeekInt%bank%offset",
        "#PeekFloat%bank%offset",
        "PokeByte%bank%offset%value",
        "PokeShort%bank%offset%value",
        "PokeInt%bank%offset%value",
        "PokeFloat%bank%offset#value",
        "%ReadBytes%bank%file%offset%count",
        "%WriteBytes%bank%file%offset%count",
        "%CallDLL$dll_name$func_name%in_bank=0%out_bank=0",
    };
    EXPECT_EQ(signaturesOf(bank_register), expected);
}

} // namespace
