/*
 * Tests argumentsOfCommandLine and trimBlanks. argumentsOfCommandLine skips leading blanks and the
 * program path, quoted or not, and returns the rest of the line. After an unquoted path one blank
 * is dropped, and after a quoted path the blank stays. A quote that never closes takes up the
 * whole line, and trimBlanks then removes spaces only from both ends.
 */
#include "core/strings/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* commandLine;
    const char* arguments; // as split
    const char* trimmed;   // as the program sees them
};

const SplitCase splitCases[] = {
    {"\"C:\\Program Files\\game.exe\"", "", ""},
    {"game.exe", "", ""},
    {"game.exe  one two ", " one two ", "one two"},
    {"   game.exe x", "x", "x"},
    {"\"C:\\game.exe one two", "", ""},
    {"\"C:\\my game.exe\" -windowed", " -windowed", "-windowed"},
    {"game.exe \tone", "\tone", "\tone"},
    {"", "", ""},
    {"    ", "", ""},
};

TEST(CommandLine, SplitsOffTheProgramPathAndTrimsBlanksOnly) {
    for (const SplitCase& c : splitCases) {
        SCOPED_TRACE(c.commandLine);
        const std::string arguments = argumentsOfCommandLine(c.commandLine);
        EXPECT_EQ(arguments, c.arguments);
        EXPECT_EQ(trimBlanks(arguments), c.trimmed);
    }
}

// Only the spaces outside the tabs are removed.
TEST(CommandLine, TrimKeepsTabsAtBothEnds) { EXPECT_EQ(trimBlanks(" \t x \t "), "\t x \t"); }

} // namespace
