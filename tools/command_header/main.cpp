// command_header OUTPUT.h: writes the C declarations of every registered command and
// internal routine, so that programs written in C call them by name with the right
// convention. Fails when a handler's types disagree with its signature.
#include "core/boundary/boundary.h"
#include "core/boundary/signature.h"
#include "program/link_name.h"
#include "program/runtime.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

// Maps one type code of a boundary type string to its C type; any code not listed becomes an
// untyped pointer.
const char* cType(char code) {
    switch (code) {
    case 'i': return "int";
    case 'f': return "float";
    case 's': return "struct RuntimeString*";
    case 'c': return "const char*";
    case 'v': return "void";
    default: return "void*";
    }
}

// Appends an underscore to a parameter name that is a C keyword, so a parameter called "int" is
// declared as "int_"; other names pass through unchanged.
std::string cName(const std::string& name) {
    static const std::set<std::string> keywords = {
        "auto",    "break",  "case",     "char",   "const",    "continue", "default",
        "do",      "double", "else",     "enum",   "extern",   "float",    "for",
        "goto",    "if",     "inline",   "int",    "long",     "register", "restrict",
        "return",  "short",  "signed",   "sizeof", "static",   "struct",   "switch",
        "typedef", "union",  "unsigned", "void",   "volatile", "while"};
    return keywords.count(name) ? name + "_" : name;
}

// The codes string holds the return type at index 0 and parameter types from index 2 on; index 1
// is not read here. Without a parsed signature the parameters are named a0, a1 and so on, and with
// one they take the signature's names, so the signature must list at least codes.size() - 2
// parameters.
std::string routineDeclaration(const std::string& name, const std::string& codes,
                               const CommandSignature* signature, const std::string& link) {
    std::string line = std::string(cType(codes[0])) + " __attribute__((stdcall)) " + name + "(";
    // Exactly two codes means no parameters, declared as "(void)" so that C does not treat the
    // list as unspecified.
    if (codes.size() == 2) line += "void";
    for (size_t i = 2; i < codes.size(); ++i) {
        if (i > 2) line += ", ";
        line += cType(codes[i]);
        line += " ";
        line += signature ? cName(signature->parameters[i - 2].name) : "a" + std::to_string(i - 2);
    }
    // The asm label binds the C name to the linker symbol, so the declared name can differ from
    // the symbol it calls.
    return line + ") __asm__(\"" + link + "\");\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.h\n", argv[0]);
        return 2;
    }
    Runtime* runtime = runtimeGetRuntime();
    std::string text = "/* Generated from the engine's command registry. */\n"
                       "#pragma once\n"
                       "struct RuntimeString;\n\n";
    bool ok = true;
    // Walks every registered symbol once, as the runtime hands them out, until nextSymbol returns
    // null.
    while (const char* signature = runtime->nextSymbol()) {
        const void* address = reinterpret_cast<const void*>(runtime->symbolValue(signature));
        const char* types = boundaryTypes(address);
        const std::string link = linkName(signature);
        // Internal symbols are not checked against a signature: one with boundary types becomes a
        // routine with placeholder parameter names, and one without becomes an extern char array
        // naming the symbol's address.
        if (isInternalSymbol(signature)) {
            text +=
                types ? routineDeclaration(signature, types, nullptr, link)
                      : "extern char " + std::string(signature) + "[] __asm__(\"" + link + "\");\n";
            continue;
        }
        CommandSignature parsed;
        // A command is accepted only if its signature parses, its handler has boundary types, and
        // those types equal the ones derived from the signature.
        if (!parseCommandSignature(signature, parsed) || !types ||
            boundaryTypesOfSignature(parsed) != types) {
            std::fprintf(stderr, "handler does not match its signature: %s\n", signature);
            ok = false;
            // Keeps going after a mismatch so that every bad handler is reported in one run.
            continue;
        }
        text += routineDeclaration(parsed.name, types, &parsed, link);
    }
    // When any handler failed, no output file is written at all, so an existing header stays
    // unchanged.
    if (!ok) return 1;
    std::ofstream out(argv[1], std::ios::trunc);
    out << text;
    return out ? 0 : 1;
}
