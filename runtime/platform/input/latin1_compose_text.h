#pragma once

#include <string>

// X's compose table for the C locale holds its strings in ISO 8859-1, as the tables of
// other 8-bit locales hold theirs in their own encodings; the compose compiler reads
// UTF-8 alone. This gives a compose table's text in ISO 8859-1 as UTF-8: each string's
// characters, written plainly or as escapes (\ooo octal, \xHH hexadecimal, \" and \\),
// come out as UTF-8, quotes and backslashes escaped again; comments are made UTF-8 too.
std::string latin1ComposeTextAsUtf8(const std::string& text);
