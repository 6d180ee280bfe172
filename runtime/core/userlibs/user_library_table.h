#pragma once

// Binds a program's user-library table: a byte-packed sequence of library entries
// ended by an empty name; each entry is the library's NUL-terminated file name followed
// by its function entries, ended by an empty name; each function entry is the
// function's NUL-terminated name followed by the 4-byte little-endian address of the
// program's slot for it. A library is loaded by its name and, failing that, from
// "/userlibs/" under the folder that the environment variable "emberpath" names. Slots
// that cannot be bound get a routine that raises "User lib not found" or "User lib
// function not found" when the program first calls through them.
void bindUserLibraryTable(const char* table);

// Frees the libraries that tables loaded, the last loaded first.
void freeUserLibraries();
