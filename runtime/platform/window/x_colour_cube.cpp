/*
 * Allocates a cube of shared colours in an X colour map and records, for each cube index, the
 * pixel that shows it. Each colour is first asked of the server with XAllocColor, and only those
 * it refuses are then matched, through one query of the whole map, to the nearest colour the map
 * holds.
 */
#include "platform/window/x_colour_cube.h"

#include "platform/window/colour_cube.h"

namespace {

// Red varies fastest, then green, then blue: with 6 levels, index 50 is red level 2, green level 2
// and blue level 1.
CellColour cubeColour(int index, int levels) {
    return {cubeLevelIntensity(index % levels, levels),
            cubeLevelIntensity(index / levels % levels, levels),
            cubeLevelIntensity(index / (levels * levels), levels)};
}

// The colours of every cell of the map as its owners have set them.
std::vector<XColor> mapColours(Display* display, Colormap map, int mapEntries) {
    std::vector<XColor> colours(mapEntries);
    for (int cell = 0; cell < mapEntries; ++cell) colours[cell].pixel = cell;
    XQueryColors(display, map, colours.data(), mapEntries);
    return colours;
}

} // namespace

void allocateColourCube(Display* display, Colormap map, int mapEntries, VisualLayout& layout) {
    const int levels = cubeLevelsFor(mapEntries);
    const int count = levels * levels * levels;
    layout.cubeLevels = levels;
    layout.cubeCells.assign(count, 0);
    std::vector<int> missing;
    for (int index = 0; index < count; ++index) {
        const CellColour wanted = cubeColour(index, levels);
        XColor colour{};
        colour.red = wanted.red;
        colour.green = wanted.green;
        colour.blue = wanted.blue;
        if (XAllocColor(display, map, &colour))
            layout.cubeCells[index] = colour.pixel;
        else
            missing.push_back(index);
    }
    if (missing.empty()) return;
    // The map is read once, after every allocation, so the nearest-colour search also sees the
    // cells just allocated.
    const std::vector<XColor> cells = mapColours(display, map, mapEntries);
    std::vector<CellColour> colours;
    for (const XColor& cell : cells) colours.push_back({cell.red, cell.green, cell.blue});
    for (int index : missing)
        layout.cubeCells[index] = cells[nearestColour(colours, cubeColour(index, levels))].pixel;
}
