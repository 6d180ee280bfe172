/*
 * Splits a command text into the program to start and its argument text, for gxRuntime::execFile.
 */
#include "media/window/exec_command.h"

#include "core/strings/command_line.h"

ExecCommand splitExecCommand(const std::string& command) {
    const size_t start = command.find_first_not_of(' ');
    // An empty or all-blank command gives an empty program and empty arguments.
    if (start == std::string::npos) return {};
    const std::string text = command.substr(start);
    if (text[0] == '"') {
        const size_t close = text.find('"', 1);
        // For example, `  "my app" -x ` gives the program `my app` and the arguments `-x`.
        if (close != std::string::npos)
            return {text.substr(1, close - 1), trimBlanks(text.substr(close + 1))};
    } else {
        const size_t blank = text.find(' ');
        if (blank != std::string::npos)
            return {text.substr(0, blank), trimBlanks(text.substr(blank + 1))};
    }
    // An unclosed quote, as in `"abc`, leaves the quote in the program text.
    return {text, ""};
}
