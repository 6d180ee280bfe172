#include "platform/input/latin1_compose_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// A table's strings in ISO 8859-1, plain or escaped, come out as UTF-8 with the quotes
// and backslashes that they hold escaped again; what lies outside strings stays, but for
// ISO 8859-1 in comments, which becomes UTF-8 too.
TEST(Latin1ComposeText, StringsAndCommentsBecomeUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"<dead_acute> <c> : \"\\347\" ccedilla\n", "<dead_acute> <c> : \"\xC3\xA7\" ccedilla\n"},
        {"<a> : \"\\xe9\\xC9\" eacute", "<a> : \"\xC3\xA9\xC3\x89\" eacute"},
        {"<a> : \"\xE9\" eacute", "<a> : \"\xC3\xA9\" eacute"},
        {"<a> : \"\\\"\" quotedbl # \"\xE9\"\n", "<a> : \"\\\"\" quotedbl # \"\xC3\xA9\"\n"},
        {"<a> : \"\\\\\" backslash", "<a> : \"\\\\\" backslash"},
        {"<a> : \"\\42\\134\"", "<a> : \"\\\"\\\\\""},
        {"<a> : \"\\12\"", "<a> : \"\\012\""},
        {"<a> : \"\\3471\" x", "<a> : \"\xC3\xA7"
                               "1\" x"},
        {"<a> : \"^\" asciicircum\n<b> : \"~\"\n", "<a> : \"^\" asciicircum\n<b> : \"~\"\n"},
        {"<a> : \"unended\n<b> : \"\\351\"", "<a> : \"unended\n<b> : \"\xC3\xA9\""},
    };
    for (const auto& [latin1, utf8] : cases)
        EXPECT_EQ(latin1ComposeTextAsUtf8(latin1), utf8) << latin1;
}

} // namespace
