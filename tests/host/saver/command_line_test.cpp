/*
 * Checks the host's command-line parsing. requestFor picks what a switch asks for,
 * parsePreviewHandle takes the window number from a preview switch, joinArguments rebuilds the
 * line from argv, and commandText trims it and puts it in capitals.
 */
#include "saver/command_line.h"

#include <gtest/gtest.h>

namespace {

struct RequestCase {
    const char* commandLine;
    HostRequest expected;
};

class Dispatch : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Dispatch, ChoosesTheRequest) {
    EXPECT_EQ(requestFor(GetParam().commandLine), GetParam().expected)
        << '"' << GetParam().commandLine << '"';
}

// A blank line and /C ask to configure, and whatever follows the letter of /C, /S or /P is
// ignored. Deleting themes needs the full word in any case, so "/DELT", an unknown switch and a
// letter without its slash ask for nothing.
INSTANTIATE_TEST_SUITE_P(Table, Dispatch,
                         ::testing::Values(RequestCase{"", HostRequest::Configure},
                                           RequestCase{"   ", HostRequest::Configure},
                                           RequestCase{"/C", HostRequest::Configure},
                                           RequestCase{"/c:12", HostRequest::Configure},
                                           RequestCase{" /s ", HostRequest::Run},
                                           RequestCase{"/Sanything", HostRequest::Run},
                                           RequestCase{"/p 1234", HostRequest::Preview},
                                           RequestCase{"/delthemes x", HostRequest::DeleteThemes},
                                           RequestCase{"/DelThemes", HostRequest::DeleteThemes},
                                           RequestCase{"/DELT", HostRequest::Nothing},
                                           RequestCase{"/x", HostRequest::Nothing},
                                           RequestCase{"s", HostRequest::Nothing}));

struct HandleCase {
    const char* commandLine;
    std::int32_t expected;
};

class PreviewHandle : public ::testing::TestWithParam<HandleCase> {};

TEST_P(PreviewHandle, IsTheNumberAtTheEnd) {
    EXPECT_EQ(parsePreviewHandle(GetParam().commandLine), GetParam().expected)
        << '"' << GetParam().commandLine << '"';
}

// The number may follow /p after a blank, a colon or nothing, and blanks around the line are
// ignored. Reading stops at the first non-digit, so "12.5" gives 12. No digits, or a value too big
// for a 32-bit int, gives 0.
INSTANTIATE_TEST_SUITE_P(Table, PreviewHandle,
                         ::testing::Values(HandleCase{"/P 1234", 1234}, HandleCase{"/p:1234", 1234},
                                           HandleCase{"  /p 1234  ", 1234},
                                           HandleCase{"/p 4194305", 4194305},
                                           HandleCase{"/p12.5", 12}, HandleCase{"/p", 0},
                                           HandleCase{"/p x", 0}, HandleCase{"", 0},
                                           HandleCase{"/p 99999999999", 0}));

TEST(CommandLine, ArgumentsAfterTheProgramJoinedByBlanks) {
    const char* argv[] = {"/opt/kaleidon", "/p", "1234"};
    // argv[0], the program path, is left out, so a count of 1 gives an empty line.
    EXPECT_EQ(joinArguments(3, argv), "/p 1234");
    EXPECT_EQ(joinArguments(1, argv), "");
}

TEST(CommandLine, TextIsTrimmedAndInCapitals) { EXPECT_EQ(commandText("  /p:12a "), "/P:12A"); }

} // namespace
