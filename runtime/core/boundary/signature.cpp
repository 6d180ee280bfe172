/*
 * Parses command signature text left to right with one index into result type, name and typed
 * parameters with optional defaults, rejecting text that breaks the syntax. A parsed signature
 * then turns into boundary type codes, to be compared with the codes recorded for a handler.
 */
#include "core/boundary/signature.h"

#include <cctype>

namespace {

bool isTypeCharacter(char c) { return c == '%' || c == '#' || c == '$'; }

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

char codeOfType(char type) {
    switch (type) {
    case '%': return 'i';
    case '#': return 'f';
    case '$': return 's';
    // Anything else, including the 0 of no result, maps to v.
    default: return 'v';
    }
}

} // namespace

bool isInternalSymbol(const char* signature) { return signature[0] == '_'; }

bool parseCommandSignature(const char* signature, CommandSignature& out) {
    // Reset, so nothing from an earlier use of out survives a successful parse.
    out = CommandSignature{};
    const std::string text = signature;
    size_t at = 0;
    // A leading '!' is skipped and not recorded.
    if (at < text.size() && text[at] == '!') ++at;
    if (at < text.size() && isTypeCharacter(text[at])) out.result = text[at++];
    while (at < text.size() && isNameCharacter(text[at])) out.name += text[at++];
    if (out.name.empty()) return false;
    while (at < text.size()) {
        SignatureParameter parameter{};
        // Each parameter must begin with a type character; anything else, a space included, fails.
        if (!isTypeCharacter(text[at])) return false;
        parameter.type = text[at++];
        while (at < text.size() && isNameCharacter(text[at])) parameter.name += text[at++];
        if (parameter.name.empty()) return false;
        if (at < text.size() && text[at] == '=') {
            ++at;
            parameter.optional = true;
            // A quoted default runs to the next quote and keeps both quotes, so =\"a b\" stores
            // \"a b\" with its quotes.
            if (at < text.size() && text[at] == '"') {
                const size_t close = text.find('"', at + 1);
                // An unclosed quote fails the whole signature.
                if (close == std::string::npos) return false;
                parameter.defaultValue = text.substr(at, close + 1 - at);
                at = close + 1;
            } else {
                // An unquoted default runs up to the next type character: in \"x%a=5#b\", a's
                // default is 5 and b follows.
                while (at < text.size() && !isTypeCharacter(text[at]))
                    parameter.defaultValue += text[at++];
                // A bare '=' with nothing after it fails.
                if (parameter.defaultValue.empty()) return false;
            }
        }
        out.parameters.push_back(parameter);
    }
    return true;
}

std::string boundaryTypesOfSignature(const CommandSignature& signature) {
    // Example: \"%Add%a%b\" gives \"i:ii\".
    std::string codes(1, codeOfType(signature.result));
    codes += ':';
    for (const SignatureParameter& parameter : signature.parameters)
        codes += codeOfType(parameter.type);
    return codes;
}
