#pragma once

// Everything a compiled program can call is registered under a signature text. The
// registry is keyed by the text's address, so every signature must stay at a fixed
// address for the life of the process (string literals do).
using RegisterSymbol = void (*)(const char* signature, const void* address);

// Stores the pair; registering the same pointer again replaces the address.
void registerSymbol(const char* signature, const void* address);

// The master registrar: the core registrations, then every module's, in module order.
void registerAllCommands(RegisterSymbol callback);

// Enumeration by signature address, as Runtime::nextSymbol and symbolValue give it.
const char* nextRegisteredSymbol();
int registeredSymbolValue(const char* signature);
void clearCommandRegistry();
