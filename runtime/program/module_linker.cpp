/*
 * Builds the runtime's symbol table from its enumeration and links a program module against it.
 * The module is read, its code is copied to executable memory, and its own symbols are mapped to
 * absolute addresses. Then the relative and absolute fixup fields are patched, looking names up in
 * the module's symbols first and the runtime's second. The first name that cannot be resolved
 * stops linking with its failure text and exit code. Addresses are handled as 32-bit values
 * throughout.
 */
#include "program/module_linker.h"

#include "platform/memory/executable_memory.h"
#include "program/link_name.h"
#include "program/runtime.h"

#include <cstdint>
#include <cstring>

namespace {

// Fields can sit at any byte offset, so memcpy reads and writes them unaligned; the sum wraps
// modulo 2^32.
void addToField(uint8_t* field, uint32_t amount) {
    uint32_t value;
    std::memcpy(&value, field, 4);
    value += amount;
    std::memcpy(field, &value, 4);
}

LinkResult failure(std::string text, int exitCode) {
    LinkResult result;
    result.failure = std::move(text);
    result.exitCode = exitCode;
    return result;
}

} // namespace

SymbolMap runtimeSymbolMap(Runtime& runtime) {
    SymbolMap symbols;
    // nextSymbol gives null after the last registration; a later signature with the same link name
    // overwrites an earlier one.
    while (const char* signature = runtime.nextSymbol())
        symbols[linkName(signature)] = runtime.symbolValue(signature);
    return symbols;
}

LinkResult linkProgramModule(const uint8_t* data, size_t size, const SymbolMap& runtimeSymbols) {
    const std::optional<ProgramModule> module = readProgramModule(data, size);
    if (!module) return failure(moduleLoadFailure, moduleLoadExitCode);

    auto* code = static_cast<uint8_t*>(allocateExecutableMemory(module->code.size()));
    if (!code) return failure(moduleLoadFailure, moduleLoadExitCode);
    std::memcpy(code, module->code.data(), module->code.size());
    // The base is truncated to 32 bits, and all fixup arithmetic is done in that width.
    const uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code));

    SymbolMap moduleSymbols;
    for (const ModuleEntry& symbol : module->symbols)
        moduleSymbols[symbol.name] = base + symbol.offset;

    // The module map is searched first, so a module symbol shadows a runtime symbol of the same
    // name.
    auto resolve = [&](const std::string& name, uint32_t& address) {
        const SymbolMap* maps[] = {&moduleSymbols, &runtimeSymbols};
        for (const SymbolMap* map : maps) {
            const auto found = map->find(name);
            if (found != map->end()) {
                address = static_cast<uint32_t>(found->second);
                return true;
            }
        }
        return false;
    };

    for (const ModuleEntry& fixup : module->relativeFixups) {
        uint32_t address;
        if (!resolve(fixup.name, address))
            return failure(missingSymbolFailure + fixup.name, missingSymbolExitCode);
        // Adds the target minus the field's own address; e.g. base 0x1000, field offset 0x10 and
        // target 0x2000 add 0xFF0 to the field.
        addToField(code + fixup.offset, address - (base + fixup.offset));
    }
    for (const ModuleEntry& fixup : module->absoluteFixups) {
        uint32_t address;
        if (!resolve(fixup.name, address))
            return failure(missingSymbolFailure + fixup.name, missingSymbolExitCode);
        addToField(code + fixup.offset, address);
    }

    LinkResult result;
    result.entry = reinterpret_cast<void (*)()>(code);
    result.codeSize = module->code.size();
    return result;
}
