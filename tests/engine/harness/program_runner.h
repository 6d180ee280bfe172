#pragma once

#include "program/module_linker.h"

#include <cstdint>
#include <string>
#include <vector>

class Debugger;

std::vector<uint8_t> readBinaryFile(const std::string& path);

// The runtime's symbols under their link names (registers everything afresh).
const SymbolMap& engineSymbols();

// Links module bytes against the engine's registry.
LinkResult linkModule(const std::vector<uint8_t>& module);

// Links and runs a module file as an embedding tool would; false when linking failed.
bool runModuleFile(const std::string& path, const char* arguments, Debugger* debugger);

// The address of a registered routine by link name (as compiled code would see it).
const void* routineAddress(const std::string& linkName);

// The path of a test program's module, made by add_ember_program in the build tree.
std::string testProgramModule(const std::string& name);
