#include "platform/input/compose_file_lines.h"

#include "platform/input/codeset_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The lines read, one a line: each sequence's line for the compiler, each include as
// "include PATH", then the count of lines left out.
std::string readLines(const std::string& codeset, const std::string& text) {
    CodesetConverter strings(codeset);
    const ComposeFileLines lines = readComposeFileLines(text, strings);
    std::string read;
    for (const ComposeFileLines::Run& run : lines.runs) {
        for (const ComposeSequence& sequence : run.sequences) read += lines.line(sequence);
        if (run.include) read += "include " + *run.include + "\n";
    }
    return read + "left out " + std::to_string(lines.unreadable);
}

struct Case {
    const char* codeset;
    std::string text;
    std::string read;
};

void expectRead(const Case& c) {
    EXPECT_EQ(readLines(c.codeset, c.text), c.read) << c.codeset << ": " << c.text;
}

// A table's strings in its codeset, plain or escaped, come out as UTF-8 with the quotes,
// backslashes and control characters that they hold escaped again; comments are left out.
TEST(ComposeFileLines, StringsBecomeUtf8) {
    const Case cases[] = {
        {"ISO8859-1", "<dead_acute> <c> : \"\\347\" ccedilla\n",
         "<dead_acute> <c> : \"\xC3\xA7\" ccedilla\nleft out 0"},
        {"ISO8859-1", "<a> : \"\\xe9\\xC9\" eacute",
         "<a> : \"\xC3\xA9\xC3\x89\" eacute\nleft out 0"},
        {"ISO8859-1", "<a> : \"\xE9\" eacute", "<a> : \"\xC3\xA9\" eacute\nleft out 0"},
        {"ISO8859-1", "<a> : \"\\\"\" quotedbl # \"\xE9\"\n",
         "<a> : \"\\\"\" quotedbl\nleft out 0"},
        {"ISO8859-1", "<a> : \"\\\\\" backslash", "<a> : \"\\\\\" backslash\nleft out 0"},
        {"ISO8859-1", "<a> : \"\\42\\134\"", "<a> : \"\\\"\\\\\"\nleft out 0"},
        {"ISO8859-1", "<a> : \"\\12\"", "<a> : \"\\012\"\nleft out 0"},
        {"ISO8859-1", "<a> : \"\\3471\" x",
         "<a> : \"\xC3\xA7"
         "1\" x\nleft out 0"},
        {"ISO8859-1", "<a> : \"^\" asciicircum\n<b> : \"~\"\n",
         "<a> : \"^\" asciicircum\n<b> : \"~\"\nleft out 0"},
        {"ISO8859-1", "<a> : \"unended\n<b> : \"\\351\"", "<b> : \"\xC3\xA9\"\nleft out 1"},
        {"ISO8859-15", "<C> <equal> : \"\\244\" EuroSign\n<o> <e> : \"\xBD\"\n",
         "<C> <equal> : \"\xE2\x82\xAC\" EuroSign\n<o> <e> : \"\xC5\x93\"\nleft out 0"},
        {"ISO8859-2", "<dead_caron> <s> : \"\\271\" scaron\n",
         "<dead_caron> <s> : \"\xC5\xA1\" scaron\nleft out 0"},
        {"UTF-8", "<a> : \"\xC2\xB6\"\n<b> : \"\\351\"\n<c> : \"\xE9\"\n",
         "<a> : \"\xC2\xB6\"\nleft out 2"},
    };
    for (const Case& c : cases) expectRead(c);
}

// Sequences with their modifiers, and the lines that cannot be read: keys or modifiers
// that do not exist, a missing colon or key, a result that is neither a string nor a key
// symbol, more after it than a comment. Includes name a string; the rest of their line
// does not count.
TEST(ComposeFileLines, SequencesIncludesAndLinesLeftOut) {
    const Case cases[] = {
        {"UTF-8", "  # a comment\n\n\t\r\n", "left out 0"},
        {"UTF-8", "!Shift ~Ctrl <a> None <b> : \"x\" # c\n",
         "!Shift ~Ctrl <a> None <b> : \"x\"\nleft out 0"},
        {"UTF-8", "<Multi_key> <a> : eacute\n", "<Multi_key> <a> : eacute\nleft out 0"},
        {"UTF-8",
         "<nosuchkey> <a> : \"x\"\n<a> <b : \"x\"\nFoo <a> : \"x\"\n<a> \"x\"\n : \"x\"\n"
         "<a> :\n<a> : \"x\" nosuchkey\n<a> : \"x\" y z\nShift : \"x\"\n",
         "left out 9"},
        {"UTF-8", "<a> : \"1\"\ninclude \"%L\"  # the locale's\n<b> : \"2\"\n<c> : \"3\"\n",
         "<a> : \"1\"\ninclude %L\n<b> : \"2\"\n<c> : \"3\"\nleft out 0"},
        {"UTF-8", "include \"%H/more\" and so on\ninclude \"\\045L\"\ninclude %L\ninclude\n",
         "include %H/more\ninclude %L\nleft out 2"},
    };
    for (const Case& c : cases) expectRead(c);
}

// Text converts from the codesets that the C library knows, and only where it is text in
// them; what is already converted stays.
TEST(CodesetConverter, ConvertsFromCodesetsThatTheCLibraryKnows) {
    std::string out = "a";
    CodesetConverter latin9("ISO8859-15");
    ASSERT_TRUE(latin9.usable());
    EXPECT_TRUE(latin9.appendUtf8("\xA4\xBC", out));
    EXPECT_EQ(out, "a\xE2\x82\xAC\xC5\x92");
    CodesetConverter utf8("UTF-8");
    EXPECT_FALSE(utf8.appendUtf8("b\xE9", out));
    EXPECT_TRUE(utf8.appendUtf8("\xC3\xA9", out));
    EXPECT_EQ(out, "a\xE2\x82\xAC\xC5\x92\xC3\xA9");
    CodesetConverter unknown("NO-SUCH-CODESET");
    EXPECT_FALSE(unknown.usable());
    EXPECT_FALSE(unknown.appendUtf8("c", out));
    EXPECT_EQ(out, "a\xE2\x82\xAC\xC5\x92\xC3\xA9");
}

} // namespace
