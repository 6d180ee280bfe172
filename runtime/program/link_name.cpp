/*
 * Turns a registration signature into the symbol name that compiled code links against.
 */
#include "program/link_name.h"

#include "core/strings/letter_case.h"

#include <cctype>

namespace {

bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

} // namespace

std::string linkName(const char* signature) {
    std::string text = signature;
    if (!text.empty() && text[0] == '_') return "_" + text;
    if (!text.empty() && text[0] == '!') text.erase(0, 1);
    // Drops the result type character of a command.
    if (!text.empty() && !isAlnum(text[0])) text.erase(0, 1);
    // The name stops at the first character that is neither alphanumeric nor underscore, cutting
    // off the parameter list.
    size_t end = 0;
    while (end < text.size() && (isAlnum(text[end]) || text[end] == '_')) ++end;
    return "_f" + lowerCase(text.substr(0, end));
}
