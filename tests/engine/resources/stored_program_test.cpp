#include "program/program_module.h"
#include "program_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

ProgramModule storedModule() {
    const std::vector<uint8_t> bytes =
        readBinaryFile(std::string(EMBER_PROGRAMS_DIR) + "/stored_program.module");
    const std::optional<ProgramModule> module = readProgramModule(bytes.data(), bytes.size());
    EXPECT_TRUE(module) << "the stored module cannot be read";
    return module.value_or(ProgramModule{});
}

// The fixups of the module whose fields lie in [from, to), in the order of the code, as
// "name" (relative: a call) or "&name" (absolute: an address taken).
std::vector<std::string> fixupsInCodeOrder(const ProgramModule& module, uint32_t from,
                                           uint32_t to) {
    std::vector<std::pair<uint32_t, std::string>> fixups;
    for (const ModuleEntry& e : module.relativeFixups)
        if (e.offset >= from && e.offset < to) fixups.emplace_back(e.offset, e.name);
    for (const ModuleEntry& e : module.absoluteFixups) {
        if (e.offset < from || e.offset >= to) continue;
        // The module's own addresses are its base plus the field's addend: name them by
        // the module symbol that lies there.
        std::string name = e.name;
        uint32_t addend;
        std::memcpy(&addend, module.code.data() + e.offset, 4);
        for (const ModuleEntry& symbol : module.symbols)
            if (e.name == "__MAIN" && symbol.offset == addend) name = symbol.name;
        fixups.emplace_back(e.offset, "&" + name);
    }
    std::sort(fixups.begin(), fixups.end());
    std::vector<std::string> names;
    for (const auto& fixup : fixups) names.push_back(fixup.second);
    return names;
}

uint32_t symbolOffset(const ProgramModule& module, const std::string& name) {
    for (const ModuleEntry& e : module.symbols)
        if (e.name == name) return e.offset;
    ADD_FAILURE() << "no module symbol " << name;
    return 0;
}

// Where the bytes first occur in the code, or the code's size.
uint32_t find(const ProgramModule& module, const std::vector<uint8_t>& bytes, uint32_t from = 0) {
    const auto at =
        std::search(module.code.begin() + from, module.code.end(), bytes.begin(), bytes.end());
    return static_cast<uint32_t>(at - module.code.begin());
}

// __MAIN opens the module: it saves the callee-saved registers, resets the Data cursor to
// the module's (empty) Data block, binds its (empty) library table, runs the body, leaves
// the body's debug frame and restores the registers.
TEST(StoredProgram, MainPreparesTheRunAndKeepsTheRegisters) {
    const ProgramModule module = storedModule();
    EXPECT_EQ(symbolOffset(module, "__MAIN"), 0u);
    const std::vector<uint8_t> prologue = {0x55, 0x89, 0xE5,
                                           0x53, 0x56, 0x57}; // ebp, ebx, esi, edi
    const std::vector<uint8_t> epilogue = {0x5F, 0x5E, 0x5B, 0x5D, 0xC3};
    ASSERT_GE(module.code.size(), prologue.size());
    EXPECT_TRUE(std::equal(prologue.begin(), prologue.end(), module.code.begin()));
    const uint32_t end = find(module, epilogue);
    ASSERT_LT(end, module.code.size());
    // The call of the body lies inside the module: it needs no fixup.
    EXPECT_THAT(fixupsInCodeOrder(module, 0, end),
                ElementsAre("&__DATA", "__ebRestore", "&__LIBS", "__ebLoadLibs", "__ebDebugLeave"));

    const uint32_t data = symbolOffset(module, "__DATA");
    ASSERT_LE(data + 4, module.code.size());
    EXPECT_TRUE(std::all_of(module.code.begin() + data, module.code.begin() + data + 4,
                            [](uint8_t b) { return b == 0; }))
        << "the Data block ends at once";
    const uint32_t libraries = symbolOffset(module, "__LIBS");
    ASSERT_LT(libraries, module.code.size());
    EXPECT_EQ(module.code[libraries], 0) << "the library table ends at once";
}

// The viewer's calls in the order of the code, every statement reported to the statement
// hook before it runs ("|" stands for a call of the hook). Texts are made on the way; they
// are left out here.
TEST(StoredProgram, SetsUpTheSceneStatementByStatement) {
    const ProgramModule module = storedModule();
    std::vector<std::string> calls;
    for (const std::string& name : fixupsInCodeOrder(module, 0, module.code.size())) {
        if (name == "__ebStrConst" || name[0] == '&') continue;
        calls.push_back(name == "__ebDebugStmt" ? "|" : name);
    }
    const auto enter = std::find(calls.begin(), calls.end(), "__ebDebugEnter");
    ASSERT_NE(enter, calls.end());
    const std::vector<std::string> setUp = {
        "|",
        "_fgraphics3d", //
        "|",
        "_fbackbuffer",
        "_fsetbuffer", //
        "|",
        "_fhidepointer", //
        "|",
        "_fcreatecamera", //
        "|",
        "_frotateentity",
        "|",
        "_fcamerarange",
        "|",
        "_fcamerazoom", //
        "|",
        "_fpositionentity", //
        "|",
        "_fcreatelight",
        "|",
        "_frotateentity",
        "|",
        "_fambientlight",
        "|",
        "_fcreateplane",
        "|",
        "_floadtexture",
        "_fentitytexture", //
        "|",
        "_fcopyfile",
        "|",
        "_floadanimmesh",
        "|",
        "_fdeletefile", //
        "|",
        "_fscaleentity",
        "|",
        "_fgetchild", //
        "|",
        "_floadtexture",
        "_fentitytexture", //
        "|",
        "_fextractanimseq",
        "|",
        "_fanimate", //
        "|",
        "_floadmesh",
        "|",
        "_floadtexture",
        "_fentitytexture", //
        "|",
        "_fscaleentity", //
        "|",
        "_floadmesh",
        "|",
        "_floadtexture",
        "_fentitytexture", //
        "|",
        "_fscaleentity", //
        "|",
        "|", // both accessories start shown
    };
    ASSERT_GE(calls.end() - enter, static_cast<long>(setUp.size()) + 1);
    EXPECT_THAT(std::vector<std::string>(enter + 1, enter + 1 + setUp.size()),
                ElementsAreArray(setUp));

    // The compiler lays the loop's blocks out in its own order; a frame's statements stay
    // together.
    const std::vector<std::string> frame = {
        "|",
        "_fturnentity",
        "|",
        "_ffindchild", //
        "|",
        "_fentityz",
        "_fentityy",
        "_fentityx",
        "_fpositionentity", //
        "|",
        "_fentityroll",
        "_fentityyaw",
        "_fentitypitch",
        "_frotateentity", //
        "|",
        "_fentityz",
        "_fentityy",
        "_fentityx",
        "_fpositionentity", //
        "|",
        "_fentityroll",
        "_fentityyaw",
        "_fentitypitch",
        "_frotateentity", //
        "|",
        "_fupdateworld",
        "|",
        "_frenderworld",
        "|",
        "_ftext",
        "|",
        "_fflip",
        "|", //
        "_fkeyhit",
    };
    EXPECT_NE(std::search(calls.begin(), calls.end(), frame.begin(), frame.end()), calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "_fkeyhit"), 3) << "Escape, 1 and 2";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "_fshowentity"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "_fhideentity"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "_fdelay"), 2);
    ASSERT_EQ(std::count(calls.begin(), calls.end(), "_fend"), 1);
    EXPECT_EQ(*(std::find(calls.begin(), calls.end(), "_fend") - 1), "|");
    for (auto call = calls.begin(); call != calls.end(); ++call) {
        if (*call == "_fshowentity" || *call == "_fhideentity" || *call == "_fdelay") {
            EXPECT_EQ(*(call - 1), "|") << *call << " is reported first";
        }
    }
}

} // namespace
