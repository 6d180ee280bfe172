/*
 * Joins argv into one command line and splits the argument text back out of such a line. Quoting
 * is applied only to parts holding a blank, so the split can find where the program path ends.
 */
#include "core/strings/command_line.h"

namespace {

std::string quotedWhenBlank(const std::string& text) {
    // Only the blank character triggers quoting: my app becomes "my app".
    return text.find(' ') == std::string::npos ? text : '"' + text + '"';
}

} // namespace

std::string commandLineText(int argc, const char* const* argv) {
    std::string text = argc > 0 ? quotedWhenBlank(argv[0]) : "";
    for (int i = 1; i < argc; ++i) text += ' ' + quotedWhenBlank(argv[i]);
    return text;
}

std::string argumentsOfCommandLine(const std::string& commandLine) {
    const size_t start = commandLine.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const std::string text = commandLine.substr(start);
    // A quoted path ends at the next quote, and the arguments start right after it with their
    // blank kept: "a b" x gives " x".
    if (text[0] == '"') {
        const size_t close = text.find('"', 1);
        return close == std::string::npos ? std::string() : text.substr(close + 1);
    }
    const size_t blank = text.find(' ');
    // An unquoted path ends at its first blank, which is dropped: "app  x" gives " x".
    return blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

std::string trimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
