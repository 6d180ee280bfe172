#pragma once

#include <string_view>
#include <vector>

// The fixed lists from which a name setting takes its value.
namespace settings {

using NameList = std::vector<std::string_view>;

extern const NameList kWallpaperColours;
extern const NameList kColourScales;
extern const NameList kClockTypes;
extern const NameList kClockFaces;
extern const NameList kClockSizes;
extern const NameList kHandShapes;
extern const NameList kDigitalStyles;

} // namespace settings
