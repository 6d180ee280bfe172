#pragma once

#include <string>

// The host program's version, set by the build.
struct ProgramVersion {
    int major;
    int minor;
    int revision;
};

ProgramVersion programVersion();

// "v", the major number, ".", then the minor number and the revision with nothing between
// them: 2.0.6 reads "v2.06".
std::string versionLabelText(const ProgramVersion& version);
