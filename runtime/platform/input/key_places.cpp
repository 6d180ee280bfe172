#include "platform/input/key_places.h"

#include <iterator>

namespace {

constexpr int extended = 128;

// The main block's rows are named by row (E the digits, then D, C and B) and place from the
// left. Names that spell a number ("I151") are the evdev key codes' own: other sets have no
// common name for those keys, which read as no key there.
constexpr KeyPlace places[] = {
    {"ESC", 0x01},
    {"AE01", 0x02},
    {"AE02", 0x03},
    {"AE03", 0x04},
    {"AE04", 0x05},
    {"AE05", 0x06},
    {"AE06", 0x07},
    {"AE07", 0x08},
    {"AE08", 0x09},
    {"AE09", 0x0A},
    {"AE10", 0x0B},
    {"AE11", 0x0C},
    {"AE12", 0x0D},
    {"BKSP", 0x0E},
    {"TAB", 0x0F},
    {"AD01", 0x10},
    {"AD02", 0x11},
    {"AD03", 0x12},
    {"AD04", 0x13},
    {"AD05", 0x14},
    {"AD06", 0x15},
    {"AD07", 0x16},
    {"AD08", 0x17},
    {"AD09", 0x18},
    {"AD10", 0x19},
    {"AD11", 0x1A},
    {"AD12", 0x1B},
    {"RTRN", 0x1C},
    {"LCTL", 0x1D},
    {"AC01", 0x1E},
    {"AC02", 0x1F},
    {"AC03", 0x20},
    {"AC04", 0x21},
    {"AC05", 0x22},
    {"AC06", 0x23},
    {"AC07", 0x24},
    {"AC08", 0x25},
    {"AC09", 0x26},
    {"AC10", 0x27},
    {"AC11", 0x28},
    {"TLDE", 0x29},
    {"LFSH", 0x2A},
    {"BKSL", 0x2B},
    {"AB01", 0x2C},
    {"AB02", 0x2D},
    {"AB03", 0x2E},
    {"AB04", 0x2F},
    {"AB05", 0x30},
    {"AB06", 0x31},
    {"AB07", 0x32},
    {"AB08", 0x33},
    {"AB09", 0x34},
    {"AB10", 0x35},
    {"RTSH", 0x36},
    {"KPMU", 0x37},
    {"LALT", 0x38},
    {"SPCE", 0x39},
    {"CAPS", 0x3A},
    {"FK01", 0x3B},
    {"FK02", 0x3C},
    {"FK03", 0x3D},
    {"FK04", 0x3E},
    {"FK05", 0x3F},
    {"FK06", 0x40},
    {"FK07", 0x41},
    {"FK08", 0x42},
    {"FK09", 0x43},
    {"FK10", 0x44},
    {"NMLK", 0x45},
    {"SCLK", 0x46},
    {"KP7", 0x47},
    {"KP8", 0x48},
    {"KP9", 0x49},
    {"KPSU", 0x4A},
    {"KP4", 0x4B},
    {"KP5", 0x4C},
    {"KP6", 0x4D},
    {"KPAD", 0x4E},
    {"KP1", 0x4F},
    {"KP2", 0x50},
    {"KP3", 0x51},
    {"KP0", 0x52},
    {"KPDL", 0x53},
    {"LSGT", 0x56},
    {"FK11", 0x57},
    {"FK12", 0x58},
    {"FK13", 0x64},
    {"FK14", 0x65},
    {"FK15", 0x66},
    {"HKTG", 0x70}, // Katakana/Hiragana
    {"AB11", 0x73}, // Ro
    {"HENK", 0x79}, // Henkan
    {"XFER", 0x79}, // Henkan
    {"MUHE", 0x7B}, // Muhenkan
    {"NFER", 0x7B}, // Muhenkan
    {"AE13", 0x7D}, // Yen
    {"KPPT", 0x7E}, // keypad comma
    {"KPEQ", extended + 0x0D},
    {"I173", extended + 0x10}, // Previous Track
    {"I171", extended + 0x19}, // Next Track
    {"KPEN", extended + 0x1C},
    {"RCTL", extended + 0x1D},
    {"MUTE", extended + 0x20},
    {"I148", extended + 0x21}, // Calculator
    {"I172", extended + 0x22}, // Play/Pause
    {"I174", extended + 0x24}, // Stop
    {"VOL-", extended + 0x2E},
    {"VOL+", extended + 0x30},
    {"I180", extended + 0x32}, // browser Home
    {"KPDV", extended + 0x35},
    {"PRSC", extended + 0x37},
    {"SYRQ", extended + 0x37}, // Print Screen with Alt
    {"RALT", extended + 0x38},
    {"PAUS", extended + 0x45},
    {"BRK", extended + 0x45}, // Pause with Control
    {"HOME", extended + 0x47},
    {"UP", extended + 0x48},
    {"PGUP", extended + 0x49},
    {"LEFT", extended + 0x4B},
    {"RGHT", extended + 0x4D},
    {"END", extended + 0x4F},
    {"DOWN", extended + 0x50},
    {"PGDN", extended + 0x51},
    {"INS", extended + 0x52},
    {"DELE", extended + 0x53},
    {"LWIN", extended + 0x5B},
    {"RWIN", extended + 0x5C},
    {"COMP", extended + 0x5D}, // Menu
    {"MENU", extended + 0x5D}, // Menu
    {"POWR", extended + 0x5E},
    {"I150", extended + 0x5F}, // Sleep
    {"I151", extended + 0x63}, // Wake
    {"I225", extended + 0x65}, // browser Search
    {"I164", extended + 0x66}, // browser Favourites
    {"I181", extended + 0x67}, // browser Refresh
    {"STOP", extended + 0x68}, // browser Stop
    {"I167", extended + 0x69}, // browser Forward
    {"I166", extended + 0x6A}, // browser Back
    {"I165", extended + 0x6B}, // My Computer
    {"I163", extended + 0x6C}, // Mail
    {"I234", extended + 0x6D}, // Media Select
};

} // namespace

const KeyPlace* KeyPlaces::begin() const { return std::begin(places); }

const KeyPlace* KeyPlaces::end() const { return std::end(places); }
