/*
 * Tests the string commands, each called by name with call<T>, and takes their string results. The
 * tests cover cutting and padding, Replace's scan, Instr's positions, case and trim rules,
 * character codes and digit forms, date and time formats, and the parameter checks. Those checks
 * raise an error event when a debugger is attached and show an "Error!" message box when none is.
 * The last test checks the order of the registered signatures.
 */
#include "command_calls.h"
#include "core/strings/string_commands.h"
#include "platform/dialogs/message_box.h"
#include "registered_signatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using namespace std::string_literals;

struct StringCase {
    const char* what;
    std::function<RuntimeString*()> command;
    std::string expected;
};

// A test helper that runs a command and takes its string result, so the cases can be compared as
// std::string.
std::string of(const std::function<RuntimeString*()>& command) { return take(command()); }

// Positions start at 1. A Mid count of -1, or any other negative count, means the rest of the
// string. LSet pads with spaces on the right or keeps the left part. RSet pads on the left or
// keeps the right part. A repeat count of zero or less gives an empty string.
TEST(StringCommands, CutPadAndRepeat) {
    const StringCase cases[] = {
        {"Left 0", [] { return call<RuntimeString*>("Left", text("hello"), 0); }, ""},
        {"Left 2", [] { return call<RuntimeString*>("Left", text("hello"), 2); }, "he"},
        {"Left 9", [] { return call<RuntimeString*>("Left", text("hello"), 9); }, "hello"},
        {"Right 2", [] { return call<RuntimeString*>("Right", text("hello"), 2); }, "lo"},
        {"Right 9", [] { return call<RuntimeString*>("Right", text("hello"), 9); }, "hello"},
        {"Mid from 2", [] { return call<RuntimeString*>("Mid", text("hello"), 2, -1); }, "ello"},
        {"Mid 2 3", [] { return call<RuntimeString*>("Mid", text("hello"), 2, 3); }, "ell"},
        {"Mid 2 9", [] { return call<RuntimeString*>("Mid", text("hello"), 2, 9); }, "ello"},
        {"Mid 9", [] { return call<RuntimeString*>("Mid", text("hello"), 9, -1); }, ""},
        {"Mid 6", [] { return call<RuntimeString*>("Mid", text("hello"), 6, 2); }, ""},
        {"Mid -5 count", [] { return call<RuntimeString*>("Mid", text("hello"), 3, -5); }, "llo"},
        {"LSet pads", [] { return call<RuntimeString*>("LSet", text("ab"), 4); }, "ab  "},
        {"LSet cuts", [] { return call<RuntimeString*>("LSet", text("abcdef"), 2); }, "ab"},
        {"RSet pads", [] { return call<RuntimeString*>("RSet", text("ab"), 4); }, "  ab"},
        {"RSet cuts", [] { return call<RuntimeString*>("RSet", text("abcdef"), 2); }, "ef"},
        {"String 3", [] { return call<RuntimeString*>("String", text("ab"), 3); }, "ababab"},
        {"String 0", [] { return call<RuntimeString*>("String", text("ab"), 0); }, ""},
        {"String -2", [] { return call<RuntimeString*>("String", text("ab"), -2); }, ""},
        {"String of empty", [] { return call<RuntimeString*>("String", text(""), 2000000000); },
         ""},
    };
    for (const StringCase& c : cases) EXPECT_EQ(of(c.command), c.expected) << c.what;
}

// Scanning resumes after each inserted text, so "aaa" with a to aa ends as six a's. The output is
// never searched again, so "aaaa" with aa to a gives "aa". An empty search text leaves the string
// as it is.
TEST(StringCommands, ReplaceScansLeftToRightWithoutRescanning) {
    struct ReplaceCase {
        std::string text, from, to, expected;
    };
    const ReplaceCase cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abab", "ab", "", ""},
        {"Hello", "l", "L", "HeLLo"},
        {"abc", "B", "x", "abc"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "", "x", "abc"}, // an empty search text would never end
        {"", "", "", ""},
        {"a\0b"s, "\0"s, "-", "a-b"},
    };
    for (const ReplaceCase& c : cases) {
        EXPECT_EQ(take(call<RuntimeString*>("Replace", text(c.text), text(c.from), text(c.to))),
                  c.expected)
            << c.text << " / " << c.from;
    }
}

// The search is case sensitive, and the result is 1-based, with 0 for no match. An empty search
// text matches at the start position up to one past the end: 7 for a length of 6, and 0 from 8.
TEST(StringCommands, InstrFindsFromAPosition) {
    struct InstrCase {
        std::string text, find;
        int from, expected;
    };
    const InstrCase cases[] = {
        {"abcabc", "c", 1, 3}, {"abcabc", "c", 4, 6},   {"abcabc", "c", 7, 0},
        {"abcabc", "", 1, 1},  {"abcabc", "", 7, 7},    {"abcabc", "", 8, 0},
        {"abcabc", "C", 1, 0}, {"abcabc", "bca", 1, 2}, {"ab", "abc", 1, 0},
    };
    for (const InstrCase& c : cases) {
        EXPECT_EQ(call<int>("Instr", text(c.text), text(c.find), c.from), c.expected)
            << c.text << " / " << c.find << " from " << c.from;
    }
}

// Upper and Lower change only ASCII letters, so bytes of 128 and up come back unchanged. Trim
// removes control bytes, spaces and 0x7F from both ends, but keeps bytes of 128 and up.
TEST(StringCommands, CaseAndTrimTouchOnlyWhatTheyShould) {
    const std::string high = "\xE9\xC9\x80\xFF";
    const StringCase cases[] = {
        {"Upper", [] { return call<RuntimeString*>("Upper", text("abc XYZ 19 [_]")); },
         "ABC XYZ 19 [_]"},
        {"Lower", [] { return call<RuntimeString*>("Lower", text("ABC xyz 19 @")); },
         "abc xyz 19 @"},
        {"Upper high bytes", [&] { return call<RuntimeString*>("Upper", text(high)); }, high},
        {"Lower high bytes", [&] { return call<RuntimeString*>("Lower", text(high)); }, high},
        {"Trim", [] { return call<RuntimeString*>("Trim", text("\t  a b  \n")); }, "a b"},
        {"Trim blanks only", [] { return call<RuntimeString*>("Trim", text(" \t\r\n\x7F ")); }, ""},
        {"Trim control bytes", [] { return call<RuntimeString*>("Trim", text("\x01x\0"s)); }, "x"},
        {"Trim keeps letters of 128 and up",
         [] { return call<RuntimeString*>("Trim", text(" caf\xE9 ")); }, "caf\xE9"},
    };
    for (const StringCase& c : cases) EXPECT_EQ(of(c.command), c.expected) << c.what;
}

TEST(StringCommands, CharacterCodesAndDigits) {
    // Only the low byte of the code is used: 321 = 256 + 65 gives "A".
    EXPECT_EQ(take(call<RuntimeString*>("Chr", 321)), "A");
    EXPECT_EQ(take(call<RuntimeString*>("Chr", 0)), "\0"s);
    // Asc of an empty string gives -1, and Asc of a longer string gives its first byte.
    EXPECT_EQ(call<int>("Asc", text("")), -1);
    EXPECT_EQ(call<int>("Asc", text("\xC8")), 200);
    EXPECT_EQ(call<int>("Asc", text("AB")), 65);
    EXPECT_EQ(call<int>("Len", text("a\0b"s)), 3);
    EXPECT_EQ(call<int>("Len", text("")), 0);

    // Hex always gives eight upper-case digits of the 32-bit value, so -1 shows as FFFFFFFF. Bin
    // likewise gives 32 digits.
    const std::pair<int, const char*> hex[] = {
        {255, "000000FF"}, {-1, "FFFFFFFF"}, {0, "00000000"}, {0x7ABCDEF0, "7ABCDEF0"}};
    for (const auto& [value, digits] : hex)
        EXPECT_EQ(take(call<RuntimeString*>("Hex", value)), digits);
    EXPECT_EQ(take(call<RuntimeString*>("Bin", 5)), std::string(29, '0') + "101");
    EXPECT_EQ(take(call<RuntimeString*>("Bin", -2)), std::string(31, '1') + "0");
}

// Only the formats are checked, since the values depend on when the test runs.
TEST(StringCommands, DateAndTimeHaveTheirFormats) {
    const std::string date = take(call<RuntimeString*>("CurrentDate"));
    const std::string time = take(call<RuntimeString*>("CurrentTime"));
    EXPECT_TRUE(std::regex_match(
        date, std::regex("[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4}")))
        << date;
    EXPECT_TRUE(std::regex_match(time, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << time;
}

// Each case runs twice. With a debugger attached it must give "stop" and the error event. Without
// one, the hook records the message box's caption and text. The hook is removed at the end so no
// other test reaches it.
TEST(StringCommands, ParameterChecksRunWithAndWithoutADebugger) {
    struct CheckCase {
        const char* what;
        void (*body)();
        const char* error;
    };
    const CheckCase cases[] = {
        {"Left -1", [] { call<RuntimeString*>("Left", text("hello"), -1); },
         "parameter must be positive"},
        {"Right -1", [] { call<RuntimeString*>("Right", text("hello"), -1); },
         "parameter must be positive"},
        {"LSet -1", [] { call<RuntimeString*>("LSet", text("ab"), -1); },
         "parameter must be positive"},
        {"RSet -1", [] { call<RuntimeString*>("RSet", text("ab"), -1); },
         "parameter must be positive"},
        {"Mid from 0", [] { call<RuntimeString*>("Mid", text("hello"), 0, -1); },
         "parameter must be greater than 0"},
        {"Instr from 0", [] { call<int>("Instr", text("abc"), text("b"), 0); },
         "parameter must be greater than 0"},
    };
    // boxes is static so the captureless hook can reach it.
    static std::vector<std::string> boxes;
    setMessageBoxHook([](const char* caption, const char* text, MessageBoxStyle) {
        boxes.push_back(std::string(caption) + "|" + text);
        return MessageBoxAnswer::Ok;
    });
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(runAsProgram(c.body), ElementsAre("stop", std::string("error ") + c.error));
        boxes.clear();
        runAsProgram(c.body, false);
        EXPECT_THAT(boxes, ElementsAre(std::string("Error!|") + c.error));
    }
    setMessageBoxHook(nullptr);
}

// The signatures use the same sign rules as the stream module. Instr's start defaults to 1 and
// Mid's count to -1, the values the cutting tests rely on.
TEST(StringModule, RegistersItsEighteenCommandsInOrder) {
    const std::vector<std::string> expected = {
        "$String$string%repeat",
        "$Left$string%count",
        "$Right$string%count",
        "$Replace$string$from$to",
        "%Instr$string$find%from=1",
        "$Mid$string%start%count=-1",
        "$Upper$string",
        "$Lower$string",
        "$Trim$string",
        "$LSet$string%size",
        "$RSet$string%size",
        "$Chr%ascii",
        "%Asc$string",
        "%Len$string",
        "$Hex%value",
        "$Bin%value",
        "$CurrentDate",
        "$CurrentTime",
    };
    EXPECT_EQ(signaturesOf(string_register), expected);
}

} // namespace
