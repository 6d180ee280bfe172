/*
 * Gives tests their ways into the engine: reading a module file, linking it against the runtime's
 * registered routines, running it, and finding a routine's address. Each of these works from the
 * one symbol map that engineSymbols builds on its first call, so later links and lookups reuse it.
 */
#include "program_runner.h"

#include "program/runtime.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<uint8_t> readBinaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

const SymbolMap& engineSymbols() {
    // A function-local static, so the registry is read into the map only once, on the first call.
    static const SymbolMap symbols = runtimeSymbolMap(*runtimeGetRuntime());
    return symbols;
}

LinkResult linkModule(const std::vector<uint8_t>& module) {
    return linkProgramModule(module.data(), module.size(), engineSymbols());
}

bool runModuleFile(const std::string& path, const char* arguments, Debugger* debugger) {
    const LinkResult link = linkModule(readBinaryFile(path));
    // A null entry is how a failed link shows, and the runtime is then not started.
    if (!link.entry) return false;
    Runtime* runtime = runtimeGetRuntime();
    // The runtime is started before execute is given the linked entry.
    runtime->startup(nullptr);
    runtime->execute(link.entry, arguments, debugger);
    return true;
}

const void* routineAddress(const std::string& linkName) {
    const auto found = engineSymbols().find(linkName);
    // Unknown names give nullptr here, where commandAddress in command_calls.h aborts the test
    // binary instead.
    return found == engineSymbols().end() ? nullptr : reinterpret_cast<const void*>(found->second);
}

std::string testProgramModule(const std::string& name) {
    return std::string(EMBER_PROGRAMS_DIR) + "/" + name + ".module";
}
