#pragma once

#include <string>
#include <vector>

struct xkb_compose_table;

// Where the compose table for the user's key presses in a locale comes from, as the
// environment names it when asked: taken on the thread that asks, so that a table built on
// another is made of the files named then, whatever the program changes after.
struct ComposeSources {
    std::string locale;
    std::vector<std::string> userFiles; // see userComposeFiles
    std::string home;
    std::string xLocaleFolder;
};

ComposeSources composeSources(const std::string& locale);

// The compose table, as the X libraries choose it: the user's compose file (the first of
// userFiles that opens), else the locale's own table. The locale's own is X's table for
// the locale, by the name that X gives it (see xLocaleName), read in its codeset; for the
// C locale ("C", "POSIX" and what X takes for them), for a locale without a table and for
// one whose table cannot be read (in a codeset that the C library cannot convert), it is
// X's table for the C locale (ISO 8859-1). Where the user's file includes "%L", the
// locale's own table stands there. The files are read as the X libraries read them (see
// ComposeSequenceReader), and the sequences in effect compiled at once.
//
// The user's file is read in UTF-8, as the compose compiler reads it. A file of which no
// line can be read gives way to the locale's own table, as one that cannot be opened does.
// Null where no table can be read at all; the caller owns the table. It may be built on a
// thread other than the program's. The libraries that it calls read the environment
// themselves, so the build holds the engine's changes to the environment back while it
// calls them (see EnvironmentReading), and only then: not while it reads files, which may
// take any time (a pipe, a hung network folder).
xkb_compose_table* newComposeTable(const ComposeSources& sources);
