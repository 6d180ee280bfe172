#pragma once

#include <string>
#include <vector>

// A command signature: optional result type character (% integer, # float, $ string),
// the name, then per parameter a type character, its name and an optional "=default".
struct SignatureParameter {
    char type;
    std::string name;
    std::string defaultValue; // empty: not optional
    bool optional = false;
};

struct CommandSignature {
    char result = 0; // 0: no result
    std::string name;
    std::vector<SignatureParameter> parameters;
};

bool isInternalSymbol(const char* signature);

// Nothing for a text that does not follow the syntax.
bool parseCommandSignature(const char* signature, CommandSignature& out);

// The boundary type codes a handler of this signature must have ("r:abc", see
// BoundaryType): % -> i, # -> f, $ -> s, no result -> v.
std::string boundaryTypesOfSignature(const CommandSignature& signature);
