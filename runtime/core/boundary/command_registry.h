#pragma once

// Everything a compiled program can call is registered under a signature text. The
// registry is keyed by the text's address, so every signature must stay at a fixed
// address for the life of the process (string literals do).
using RegisterSymbol = void (*)(const char* signature, const void* address);

// Stores the pair; registering the same pointer again replaces the address.
void registerSymbol(const char* signature, const void* address);

// Everything there is to register, passed to one callback in registration order.
using CommandEnumeration = void (*)(RegisterSymbol callback);

// Enumeration by signature address, as Runtime::nextSymbol and symbolValue give it: the
// first call fills the registry from the enumeration, the call after the last empties it.
const char* nextRegisteredSymbol(CommandEnumeration enumeration);
int registeredSymbolValue(const char* signature);
void clearCommandRegistry();
