/*
 * Defines the fixed name lists declared in the header. Each is a vector of views of string
 * literals, so every name stays valid for the whole run and compares as text.
 */
#include "common/settings_lists.h"

namespace settings {

// kColourScales has the same names as this list but with "Random" after "(None)", so a position in
// one list does not mean the same name in the other.
const NameList kWallpaperColours = {"(None)", "Red",    "Green", "Blue",
                                    "Purple", "Yellow", "Cyan",  "Grey"};

const NameList kColourScales = {"(None)", "Random", "Red",  "Green", "Blue",
                                "Purple", "Yellow", "Cyan", "Grey"};

const NameList kClockTypes = {"Analogue", "Digital"};

const NameList kClockFaces = {"None",         "Plain White",   "Shiney Silver", "Shiney Blue",
                              "Minimal Blue", "Metal Polo",    "Smiley",        "School Days",
                              "Marble Polo",  "Melted Smiley", "Ying Yang",     "Square Polo",
                              "Marble Flower"};

const NameList kClockSizes = {"Small", "Medium", "Large"};

const NameList kHandShapes = {"Round", "Square"};

const NameList kDigitalStyles = {"LED Red",       "LED Blue", "Large Dot Matrix Green",
                                 "Modern Yellow", "Wacky",    "Broken Aqua",
                                 "Metal Bolts",   "Arty Wood"};

} // namespace settings
