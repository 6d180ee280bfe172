#pragma once

#include <cstdint>
#include <cstdlib>

// A drawn pixel as a letter for ASCII pictures: '.' black, 'R' red, 'G' green, 'B' blue,
// 'Y' yellow, 'W' white, 'P' pink, each within 4 of the exact colour on every channel
// (rasterising and blending may round); anything else is '?'.
inline char letterOf(uint32_t argb) {
    static const struct {
        char letter;
        uint32_t rgb;
    } palette[] = {{'.', 0x000000}, {'R', 0xFF0000}, {'G', 0x00FF00}, {'B', 0x0000FF},
                   {'Y', 0xFFFF00}, {'W', 0xFFFFFF}, {'P', 0xFF8080}};
    for (const auto& entry : palette) {
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = (argb >> shift) & 0xFF, b = (entry.rgb >> shift) & 0xFF;
            near = near && std::abs(a - b) <= 4;
        }
        if (near) return entry.letter;
    }
    return '?';
}
