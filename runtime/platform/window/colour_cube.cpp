/*
 * Lays out a colour cube for a colour map and matches colours against a map's entries.
 */
#include "platform/window/colour_cube.h"

int cubeLevelsFor(int cells) {
    int levels = 2;
    while ((levels + 1) * (levels + 1) * (levels + 1) <= cells) ++levels;
    return levels;
}

uint16_t cubeLevelIntensity(int level, int levels) {
    // Rounded to the nearest: level 1 of 6 gives (65535 + 2) / 5 = 13107, and the top level gives
    // 65535.
    return static_cast<uint16_t>((level * 65535 + (levels - 1) / 2) / (levels - 1));
}

size_t nearestColour(const std::vector<CellColour>& colours, const CellColour& wanted) {
    size_t nearest = 0;
    int64_t nearestDistance = INT64_MAX;
    for (size_t i = 0; i < colours.size(); ++i) {
        const int64_t red = colours[i].red - wanted.red;
        const int64_t green = colours[i].green - wanted.green;
        const int64_t blue = colours[i].blue - wanted.blue;
        // Squared distance; strict less-than keeps the first of equally near ones, and an empty
        // list gives 0.
        const int64_t distance = red * red + green * green + blue * blue;
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}
