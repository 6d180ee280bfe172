#pragma once

#include "core/boundary/command_registry.h"

#include <cstddef>

// A command: its signature text and the function that gives the address to register
// (routine<Fn> for a handler, or a function returning a data record's address).
struct Command {
    const char* signature;
    const void* (*address)();
};

// Registers a module's table in its order.
template <size_t N> void registerCommands(RegisterSymbol callback, const Command (&table)[N]) {
    for (const Command& command : table) callback(command.signature, command.address());
}

// The address to register for a data record that compiled code reads by name.
template <auto* Record> const void* dataRecord() { return Record; }
