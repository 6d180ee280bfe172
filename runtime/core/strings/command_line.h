#pragma once

#include <string>

// The argument text of a process command line: everything after the program path
// (which may be quoted). Leading blanks of the line are skipped; the arguments keep
// theirs. No closing quote, or no blank after an unquoted path, means no arguments.
std::string argumentsOfCommandLine(const std::string& commandLine);

// Removes blanks (character 32 only; tabs stay) from both ends.
std::string trimBlanks(const std::string& text);
