#pragma once

#include <string>
#include <vector>

// Starts a program or opens a document without a shell: nothing in the texts is
// expanded or interpreted. A program is an executable file named by a path, or found in
// the current folder or on PATH when the name holds no separator; anything else (a
// document, an address) is handed to xdg-open. "\" separates folders as "/" does. The
// arguments go to a program only. An empty program name starts nothing. False when
// nothing could be started.
bool startProgramOrDocument(const std::string& program, const std::string& arguments);

// Splits argument text into arguments: blanks and tabs separate them, and double quotes
// group blanks into one argument (the quotes themselves are dropped).
std::vector<std::string> splitArgumentText(const std::string& text);
