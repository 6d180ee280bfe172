#pragma once

#include "program/program_module.h"

#include <cstdint>
#include <string>
#include <vector>

// Turns a 32-bit x86 ELF relocatable object into a program module: every allocated
// section goes into the code block (the one holding `__MAIN` first, so that the program
// starts at offset 0), defined global symbols become module symbols, references inside
// the block are resolved here, and references to other names become fixups that the
// engine's linker resolves against its commands and internal routines.
struct ConversionResult {
    bool ok = false;
    std::string error;
    ProgramModule module;
};

ConversionResult convertElfObject(const std::vector<uint8_t>& object);

// The symbol that must start the code block.
constexpr const char* programEntrySymbol = "__MAIN";
