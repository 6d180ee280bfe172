#pragma once

#include <string>

struct xkb_compose_table;

// The compose table for the user's key presses in a locale, as the X libraries choose it:
// the user's compose file (see readUserComposeFile), else the locale's own table. The
// locale's own is X's table for it where the compose compiler reads that; for the C locale
// ("C", "POSIX" and what X takes for them), for a locale without a table and for one whose
// table the compiler cannot read (one in an 8-bit encoding), it is X's table for the C
// locale (ISO 8859-1). Where the user's file includes "%L", the locale's own table stands
// there.
//
// The compose compiler refuses a whole file for one line that it cannot read (an include
// of a file that cannot be opened, a line past its count of errors), where the X libraries
// leave out that line. So does this: where the user's file is refused, the lines of it
// that compile alone without an error are kept; where none are, the locale's own table
// is taken. Null where no table can be read at all; the caller owns the table.
xkb_compose_table* newComposeTable(const std::string& locale);
