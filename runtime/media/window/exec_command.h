#pragma once

#include <string>

// A command text split into the program and its argument text.
struct ExecCommand {
    std::string program;
    std::string arguments;
};

// Leading blanks go; a program path in double quotes ends at the closing quote,
// otherwise at the first blank. Without a closing quote or a blank the whole text is
// the program. The arguments lose their leading and trailing blanks.
ExecCommand splitExecCommand(const std::string& command);
