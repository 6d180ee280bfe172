/*
 * Tests the module converter on compiled test objects. A converted object must put the entry
 * symbol __MAIN at offset 0, turn calls into relative fixups and base-addressed data into absolute
 * fixups, and produce a module whose written bytes read back. Objects that need a compiler helper,
 * non-object bytes and truncated objects must be refused.
 */
#include "module_converter/elf_to_module.h"
#include "program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<uint8_t> object(const std::string& name) {
    // Test programs are compiled to objects in the programs directory; name is given without the
    // .o suffix.
    return readBinaryFile(std::string(EMBER_PROGRAMS_DIR) + "/" + name + ".o");
}

bool hasEntry(const std::vector<ModuleEntry>& table, const std::string& name) {
    return std::any_of(table.begin(), table.end(),
                       [&](const ModuleEntry& e) { return e.name == name; });
}

TEST(ModuleConverter, PutsMainFirstAndTurnsCallsIntoFixups) {
    const ConversionResult result = convertElfObject(object("debug_hooks"));
    ASSERT_TRUE(result.ok) << result.error;
    const ProgramModule& module = result.module;
    ASSERT_FALSE(module.symbols.empty());
    const auto main = std::find_if(module.symbols.begin(), module.symbols.end(),
                                   [](const ModuleEntry& e) { return e.name == "__MAIN"; });
    ASSERT_NE(main, module.symbols.end());
    EXPECT_EQ(main->offset, 0u);
    EXPECT_TRUE(hasEntry(module.relativeFixups, "__ebDebugStmt"));
    EXPECT_TRUE(hasEntry(module.relativeFixups, "_fdebuglog"));
    // The file name constant is addressed through the block's base.
    EXPECT_TRUE(hasEntry(module.absoluteFixups, "__MAIN"));
    // Round trip: serialises the module and checks that the reader accepts exactly those bytes.
    const std::vector<uint8_t> bytes = writeProgramModule(module);
    EXPECT_TRUE(readProgramModule(bytes.data(), bytes.size()));
}

TEST(ModuleConverter, RefusesCompilerHelpersAndNonObjects) {
    // The large struct copy in uses_memcpy is expected to compile to a memcpy call, which the
    // converter must reject by name.
    const ConversionResult memcpyUse = convertElfObject(object("uses_memcpy"));
    EXPECT_FALSE(memcpyUse.ok);
    EXPECT_NE(memcpyUse.error.find("memcpy"), std::string::npos) << memcpyUse.error;

    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(convertElfObject(text).ok);

    // Every cut of a real object is refused or converted, never read past its end.
    const std::vector<uint8_t> whole = object("returns");
    // Cuts are 0, 7, 14 and so on bytes long; results are ignored, so only the absence of a crash
    // is checked.
    for (size_t size = 0; size < whole.size(); size += 7)
        convertElfObject(std::vector<uint8_t>(whole.begin(), whole.begin() + size));
}

} // namespace
