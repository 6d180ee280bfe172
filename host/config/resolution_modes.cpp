/*
 * Finds a mode's place in the resolution list from the three setting texts.
 */
#include "config/resolution_modes.h"

namespace settings {

std::size_t resolutionModeFor(std::string_view width, std::string_view height,
                              std::string_view depth) {
    for (std::size_t i = 0; i < kResolutionModes.size(); ++i) {
        const ResolutionMode& mode = kResolutionModes[i];
        if (width == mode.width && height == mode.height && depth == mode.depth) return i;
    }
    // No match gives 0, the first mode's place, so a caller cannot tell it from a real match of
    // that mode.
    return 0;
}

} // namespace settings
