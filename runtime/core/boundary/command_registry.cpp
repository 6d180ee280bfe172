/*
 * Collects registered signatures in a map ordered by address and hands out one per call of
 * nextRegisteredSymbol, refilling from the enumeration at the start of each pass and emptying at
 * its end. Outside a pass the map is empty, so registeredSymbolValue finds nothing then.
 */
#include "core/boundary/command_registry.h"

#include <cstdint>
#include <map>

namespace {

struct Registry {
    std::map<const char*, int> entries; // ordered by signature address
    bool enumerating = false;
    std::map<const char*, int>::const_iterator cursor;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void registerSymbol(const char* signature, const void* address) {
    // Addresses are stored as int, which holds them in the 32-bit engine.
    registry().entries[signature] = static_cast<int>(reinterpret_cast<intptr_t>(address));
}

const char* nextRegisteredSymbol(CommandEnumeration enumeration) {
    Registry& r = registry();
    if (!r.enumerating) {
        // Each pass starts empty, so it lists only what this enumeration registers.
        r.entries.clear();
        enumeration(registerSymbol);
        r.enumerating = true;
        r.cursor = r.entries.begin();
    }
    if (r.cursor == r.entries.end()) {
        r.enumerating = false;
        r.entries.clear();
        return nullptr;
    }
    return (r.cursor++)->first;
}

int registeredSymbolValue(const char* signature) {
    const auto& entries = registry().entries;
    const auto found = entries.find(signature);
    // -1 marks a signature missing from the current pass.
    return found == entries.end() ? -1 : found->second;
}

void clearCommandRegistry() {
    Registry& r = registry();
    r.entries.clear();
    r.enumerating = false;
}
