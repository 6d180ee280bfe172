/*
 * Builds the maker's mail link, whose subject carries the program's version as three dotted
 * numbers.
 */
#include "config/maker_links.h"

namespace links {

std::string mailLink(const ProgramVersion& version) {
    return std::string("mailto:") + kMailAddress + "?subject=Kaleidon v" +
           std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.revision);
}

} // namespace links
