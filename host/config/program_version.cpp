/*
 * Gives the build's version numbers and the short label text made from them.
 */
#include "config/program_version.h"

ProgramVersion programVersion() {
    return {KALEIDON_VERSION_MAJOR, KALEIDON_VERSION_MINOR, KALEIDON_VERSION_REVISION};
}

// 1.12.3 gives "v1.123", because no dot is put between the minor number and the revision.
std::string versionLabelText(const ProgramVersion& version) {
    return "v" + std::to_string(version.major) + "." + std::to_string(version.minor) +
           std::to_string(version.revision);
}
