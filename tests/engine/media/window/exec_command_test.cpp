/*
 * Checks splitting a command into its program and argument text, and splitting argument text into
 * separate arguments.
 */
#include "media/window/exec_command.h"
#include "platform/system/process_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* command;
    const char* program;
    const char* arguments;
};

TEST(ExecCommand, SplitsTheProgramFromItsArguments) {
    // Blanks around the program and at the end are trimmed, but single blanks between arguments
    // are kept. Quotes around the program are removed, while an unclosed quote leaves the whole
    // text, quote included, as the program.
    const SplitCase cases[] = {
        {"notepad", "notepad", ""},
        {"  notepad file.txt", "notepad", "file.txt"},
        {"notepad   one two  ", "notepad", "one two"},
        {"\"c:\\my games\\game.exe\" -fast mode", "c:\\my games\\game.exe", "-fast mode"},
        {"\"/opt/my tool\"", "/opt/my tool", ""},
        {"\"/opt/my tool\"  x ", "/opt/my tool", "x"},
        {"\"/opt/unclosed path arg", "\"/opt/unclosed path arg", ""},
        {"   ", "", ""},
        {"", "", ""},
    };
    for (const SplitCase& c : cases) {
        const ExecCommand exec = splitExecCommand(c.command);
        EXPECT_EQ(exec.program, c.program) << c.command;
        EXPECT_EQ(exec.arguments, c.arguments) << c.command;
    }
}

TEST(ArgumentText, SplitsAtBlanksOutsideQuotes) {
    using Arguments = std::vector<std::string>;
    // Quotes group blanks even in the middle of a word and are themselves dropped, so a pair of
    // quotes alone gives one empty argument. Shell characters such as $, * and ; stay literal.
    const std::pair<const char*, Arguments> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {" one\ttwo  three ", {"one", "two", "three"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"$HOME *.txt; rm", {"$HOME", "*.txt;", "rm"}},
    };
    for (const auto& [text, arguments] : cases)
        EXPECT_EQ(splitArgumentText(text), arguments) << text;
}

} // namespace
