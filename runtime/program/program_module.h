#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A compiled program: code with its constant data, the module's own symbols and two
// fixup tables. All integers are 32-bit little-endian; entries are packed.
//   codeSize, code[codeSize],
//   symbolCount, {name\0, offset} * symbolCount,
//   relativeCount, {name\0, offset} * relativeCount,
//   absoluteCount, {name\0, offset} * absoluteCount
// A count of 0 or less means none.
struct ModuleEntry {
    std::string name;
    uint32_t offset; // from the start of the code block
};

struct ProgramModule {
    std::vector<uint8_t> code;
    std::vector<ModuleEntry> symbols;
    std::vector<ModuleEntry> relativeFixups;
    std::vector<ModuleEntry> absoluteFixups;
};

// Reads a module, checking that every count, name and offset lies inside it: symbols
// inside the code block, fixup fields wholly inside it. Nothing on a malformed module.
std::optional<ProgramModule> readProgramModule(const uint8_t* data, size_t size);

// The byte form of a module; readProgramModule of it gives the module back.
std::vector<uint8_t> writeProgramModule(const ProgramModule& module);

// The name of the executable section that carries a runtime's program module.
constexpr const char* programModuleSection = ".ember_module";
