#pragma once

#include <string>

// The process command line as one text: the program path and the arguments, separated
// by blanks, each one that holds a blank in double quotes. So the split below finds the
// end of the program path, and a program that splits its own arguments sees them as
// they were given.
std::string commandLineText(int argc, const char* const* argv);

// The argument text of a process command line: everything after the program path
// (which may be quoted). Leading blanks of the line are skipped; the arguments keep
// theirs. No closing quote, or no blank after an unquoted path, means no arguments.
std::string argumentsOfCommandLine(const std::string& commandLine);

// Removes blanks (character 32 only; tabs stay) from both ends.
std::string trimBlanks(const std::string& text);
