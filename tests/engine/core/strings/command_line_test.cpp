#include "core/strings/command_line.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(CommandLine, ArgumentsWithBlanksKeepTheirQuotesThroughTheSplit) {
    struct RebuildCase {
        std::vector<const char*> argv;
        const char* line;
        const char* programSees;
    };
    const RebuildCase cases[] = {
        {{"runtime", "my file", "x"}, "runtime \"my file\" x", "\"my file\" x"},
        {{"/opt/my games/runtime", "one", "two"}, "\"/opt/my games/runtime\" one two", "one two"},
        {{"/opt/my games/runtime", " lead", "trail "},
         "\"/opt/my games/runtime\" \" lead\" \"trail \"",
         "\" lead\" \"trail \""},
        {{"runtime", "a\tb"}, "runtime a\tb", "a\tb"},
        {{"runtime"}, "runtime", ""},
        {{}, "", ""},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = commandLineText(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(trimBlanks(argumentsOfCommandLine(line)), c.programSees);
    }
}

TEST(CommandLine, TrimKeepsTabsAtBothEnds) { EXPECT_EQ(trimBlanks(" \t x \t "), "\t x \t"); }

} // namespace
