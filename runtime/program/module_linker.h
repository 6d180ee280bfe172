#pragma once

#include "program/program_module.h"

#include <cstddef>
#include <map>
#include <string>

class Runtime;

using SymbolMap = std::map<std::string, int>;

// Every registration of the runtime under its link name, read through the Runtime's
// enumeration (which fills the registry on its first call and empties it after the last).
SymbolMap runtimeSymbolMap(Runtime& runtime);

struct LinkResult {
    void (*entry)() = nullptr; // the code base: the program starts at its first byte
    std::string failure;       // the message to show when linking failed
    int exitCode = 0;          // the process exit code that goes with the failure
    size_t codeSize = 0;       // the bytes of the program's code (and data) from entry on
};

// Copies the module's code into executable memory and applies its fixups; module
// symbols take precedence over runtime symbols. The copy is never freed.
LinkResult linkProgramModule(const uint8_t* data, size_t size, const SymbolMap& runtimeSymbols);

// The failure texts and exit codes.
constexpr const char* moduleLoadFailure = "Unable to run Ember Basic module";
constexpr int moduleLoadExitCode = -1;
constexpr const char* missingSymbolFailure = "Can't find symbol: ";
constexpr int missingSymbolExitCode = 1;
