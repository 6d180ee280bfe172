#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A cube of colours for a colour map: levels a side, evenly spaced from black to full, the
// colour of index red + levels * (green + levels * blue), by level.

// The most levels whose cube fits in a map of that many cells (at least 2).
int cubeLevelsFor(int cells);

// The intensity of a level, 0 to 65535.
uint16_t cubeLevelIntensity(int level, int levels);

// A colour as a colour map holds it, 0 to 65535 a channel.
struct CellColour {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

// The index of the colour nearest to the wanted one (the first of equally near ones).
size_t nearestColour(const std::vector<CellColour>& colours, const CellColour& wanted);
