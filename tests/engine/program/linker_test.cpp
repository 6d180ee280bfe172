/*
 * Tests linkModule on hand-built bytes and on modules from writeProgramModule, and checks the
 * linked code through its entry pointer. They pin the linker's rules: symbol offsets must lie
 * inside the code, and a module's own symbol wins over a runtime routine of the same name. Among
 * the names tried, runtime names resolve when they start with "_f" or "__eb". A relative fixup
 * stores target minus the end of its field, and an absolute fixup adds the target to the word
 * already there. Malformed modules are refused with one message, and the format round-trips.
 */
#include "program/module_linker.h"
#include "program/program_module.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint8_t ret = 0xC3;

// The 32-bit word the linker left at offset bytes into the linked code.
uint32_t wordAt(void (*entry)(), uint32_t offset) {
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(entry) + offset, 4);
    return value;
}

// Truncated to 32 bits so it compares with the 32-bit words the fixups write.
uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

uint32_t address(void (*entry)()) { return address(reinterpret_cast<const void*>(entry)); }

void appendWord(std::vector<uint8_t>& bytes, int32_t word) {
    // The little-endian bytes of the two's-complement word, so -1 gives FF FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(word) >> shift));
}

TEST(Linker, EmptyOrNegativeCountsLinkAndRunFromOffsetZero) {
    for (int32_t count : {0, -1, -100}) {
        std::vector<uint8_t> bytes;
        appendWord(bytes, 1);
        bytes.push_back(ret);
        // A code size of 1 and the single ret come first, then three table counts that are all
        // zero or negative; the test expects each such count to link as an empty table.
        for (int table = 0; table < 3; ++table) appendWord(bytes, count);
        const LinkResult link = linkModule(bytes);
        ASSERT_NE(link.entry, nullptr) << count;
        link.entry(); // the single ret returns
    }
}

TEST(Linker, ModuleSymbolMustLieInsideTheCode) {
    ProgramModule module;
    module.code.assign(16, ret);
    // 15 is the last of 16 code bytes and links; 16 is one past the end and is refused with exit
    // code -1.
    module.symbols = {{"last", 15}};
    EXPECT_NE(linkModule(writeProgramModule(module)).entry, nullptr);

    module.symbols = {{"past", 16}};
    const LinkResult link = linkModule(writeProgramModule(module));
    EXPECT_EQ(link.entry, nullptr);
    EXPECT_EQ(link.failure, "Unable to run Ember Basic module");
    EXPECT_EQ(link.exitCode, -1);
}

TEST(Linker, ModuleSymbolTakesPrecedenceOverRuntimeSymbol) {
    ProgramModule module;
    module.code.assign(12, 0);
    module.symbols = {{"_fend", 8}};
    module.absoluteFixups = {{"_fend", 0}};
    const LinkResult link = linkModule(writeProgramModule(module));
    ASSERT_NE(link.entry, nullptr);
    // The stored addend is 0, so word 0 must be entry+8, the module's own _fend, and not the
    // runtime routine's address.
    EXPECT_EQ(wordAt(link.entry, 0), address(link.entry) + 8);
    EXPECT_NE(wordAt(link.entry, 0), address(routineAddress("_fend")));
}

TEST(Linker, OnlyLinkNamesResolve) {
    for (const char* name :
         {"End", "_fend", "__ebDebugStmt", "_ebDebugStmt", "RuntimeError$message"}) {
        SCOPED_TRACE(name);
        ProgramModule module;
        module.code.assign(4, 0);
        module.absoluteFixups = {{name, 0}};
        const LinkResult link = linkModule(writeProgramModule(module));
        // "_fend" and "__ebDebugStmt" resolve, while "End", "_ebDebugStmt" with one underscore and
        // "RuntimeError$message" must fail, naming the symbol and giving a nonzero exit code.
        const bool isLinkName =
            std::strncmp(name, "_f", 2) == 0 || std::strncmp(name, "__eb", 4) == 0;
        if (isLinkName) {
            ASSERT_NE(link.entry, nullptr);
            EXPECT_EQ(wordAt(link.entry, 0), address(routineAddress(name)));
        } else {
            EXPECT_EQ(link.entry, nullptr);
            EXPECT_EQ(link.failure, std::string("Can't find symbol: ") + name);
            EXPECT_NE(link.exitCode, 0) << "a failed link must not look like success";
        }
    }
}

TEST(Linker, RelativeFixupAddsTargetMinusFieldAddress) {
    ProgramModule module;
    module.code = {0xE8, 0xFC, 0xFF, 0xFF, 0xFF, ret}; // call with field -4
    module.relativeFixups = {{"_fend", 1}};
    const LinkResult link = linkModule(writeProgramModule(module));
    ASSERT_NE(link.entry, nullptr);
    const uint32_t field = address(link.entry) + 1;
    // E8 is a call whose 32-bit displacement at offset 1 counts from the end of the field. Adding
    // target minus field address to the stored -4 gives target - (field + 4), the displacement
    // such a call needs.
    EXPECT_EQ(wordAt(link.entry, 1), address(routineAddress("_fend")) - (field + 4));
}

TEST(Linker, AbsoluteFixupAddsAddressToTheStoredAddend) {
    ProgramModule module;
    module.code = {0x10, 0, 0, 0, 0, 0, 0, 0};
    module.symbols = {{"data", 4}};
    module.absoluteFixups = {{"data", 0}};
    const LinkResult link = linkModule(writeProgramModule(module));
    ASSERT_NE(link.entry, nullptr);
    // The stored 0x10 stays as an addend: with code at 0x1000, data sits at 0x1004 and the word
    // becomes 0x1014.
    EXPECT_EQ(wordAt(link.entry, 0), address(link.entry) + 4 + 0x10);
}

TEST(Linker, MalformedModulesAreRefused) {
    ProgramModule good;
    good.code.assign(8, ret);
    good.symbols = {{"s", 0}};
    // The field at 4 covers bytes 4 to 7 and ends exactly at the 8-byte code end.
    good.relativeFixups = {{"s", 4}};
    const std::vector<uint8_t> bytes = writeProgramModule(good);
    ASSERT_NE(linkModule(bytes).entry, nullptr);

    // Every cut of a valid module runs out somewhere: inside a count, a name or an offset.
    for (size_t size = 0; size < bytes.size(); ++size) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
        EXPECT_EQ(linkModule(cut).failure, "Unable to run Ember Basic module") << size;
    }

    ProgramModule fieldPastEnd = good;
    fieldPastEnd.relativeFixups = {{"s", 5}}; // the 4-byte field would end past the code
    EXPECT_EQ(linkModule(writeProgramModule(fieldPastEnd)).failure,
              "Unable to run Ember Basic module");

    // A lone code size of 0xFFFFFFFF with nothing after it must be refused, not read.
    std::vector<uint8_t> hugeCode;
    appendWord(hugeCode, -1); // a code size far beyond the bytes that follow
    EXPECT_EQ(linkModule(hugeCode).failure, "Unable to run Ember Basic module");
}

TEST(ProgramModuleFormat, WritesWhatItReads) {
    ProgramModule module;
    module.code = {1, 2, 3, 4, 5, 6, 7, 8};
    module.symbols = {{"__MAIN", 0}, {"x", 7}};
    module.relativeFixups = {{"_fend", 1}};
    module.absoluteFixups = {{"x", 4}};
    const std::vector<uint8_t> bytes = writeProgramModule(module);
    const auto back = readProgramModule(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->code, module.code);
    ASSERT_EQ(back->symbols.size(), 2u);
    EXPECT_EQ(back->symbols[1].name, "x");
    EXPECT_EQ(back->symbols[1].offset, 7u);
    EXPECT_EQ(back->relativeFixups[0].name, "_fend");
    EXPECT_EQ(back->absoluteFixups[0].offset, 4u);
    // Writing the read module back gives identical bytes, so the reader keeps every field, symbol
    // order included.
    EXPECT_EQ(writeProgramModule(*back), bytes);
}

} // namespace
