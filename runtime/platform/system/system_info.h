#pragma once

#include <string>

// The operating system's name as uname gives it ("Linux"); empty when it cannot be read.
std::string operatingSystemName();

// The folder of the running executable, with a trailing "/"; empty when unknown.
std::string executableFolder();

// The folder for temporary files ($TMPDIR, else /tmp), with a trailing "/".
std::string temporaryFolder();

int processId();
