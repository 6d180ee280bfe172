#pragma once

#include <cstdint>

// A display's gamma ramps: for each channel, the output level (0 to 65535) of each of
// the 256 input levels.
struct GammaRamp {
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};
