#pragma once

#include <string>

// The value of an environment variable; the empty text when it is not set.
std::string environmentVariable(const std::string& name);

// Sets an environment variable for this process and the programs it starts. A name that
// is empty or holds "=" is refused (false).
bool setEnvironmentVariable(const std::string& name, const std::string& value);
