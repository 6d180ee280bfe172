/*
 * Maps an engine key code to the X keyboard place name of that key by a linear search of one fixed
 * table. The table lists only keys that type a character on some layout and the modifier keys, so
 * Caps Lock (0x3A), the function keys and the arrows, among others, find no name. Each code
 * appears once, so the order of the entries does not change the result.
 */
#include "platform/input/key_names.h"

namespace {

struct KeyName {
    int code;
    const char* name;
};

// An extended key's code is 128 above its set-1 scan code: right Control, scan code 0x1D, is 128 +
// 29 = 157.
constexpr int extended = 128;

// Keys that type a character on some layout, and the modifier keys. The main block's rows
// are named by row (E the digits, then D, C and B) and place from the left.
constexpr KeyName keyNames[] = {
    {0x01, "ESC"},
    {0x02, "AE01"},
    {0x03, "AE02"},
    {0x04, "AE03"},
    {0x05, "AE04"},
    {0x06, "AE05"},
    {0x07, "AE06"},
    {0x08, "AE07"},
    {0x09, "AE08"},
    {0x0A, "AE09"},
    {0x0B, "AE10"},
    {0x0C, "AE11"},
    {0x0D, "AE12"},
    {0x0E, "BKSP"},
    {0x0F, "TAB"},
    {0x10, "AD01"},
    {0x11, "AD02"},
    {0x12, "AD03"},
    {0x13, "AD04"},
    {0x14, "AD05"},
    {0x15, "AD06"},
    {0x16, "AD07"},
    {0x17, "AD08"},
    {0x18, "AD09"},
    {0x19, "AD10"},
    {0x1A, "AD11"},
    {0x1B, "AD12"},
    {0x1C, "RTRN"},
    {0x1D, "LCTL"},
    {0x1E, "AC01"},
    {0x1F, "AC02"},
    {0x20, "AC03"},
    {0x21, "AC04"},
    {0x22, "AC05"},
    {0x23, "AC06"},
    {0x24, "AC07"},
    {0x25, "AC08"},
    {0x26, "AC09"},
    {0x27, "AC10"},
    {0x28, "AC11"},
    {0x29, "TLDE"},
    {0x2A, "LFSH"},
    {0x2B, "BKSL"},
    {0x2C, "AB01"},
    {0x2D, "AB02"},
    {0x2E, "AB03"},
    {0x2F, "AB04"},
    {0x30, "AB05"},
    {0x31, "AB06"},
    {0x32, "AB07"},
    {0x33, "AB08"},
    {0x34, "AB09"},
    {0x35, "AB10"},
    {0x36, "RTSH"},
    {0x37, "KPMU"},
    {0x38, "LALT"},
    {0x39, "SPCE"},
    {0x47, "KP7"},
    {0x48, "KP8"},
    {0x49, "KP9"},
    {0x4A, "KPSU"},
    {0x4B, "KP4"},
    {0x4C, "KP5"},
    {0x4D, "KP6"},
    {0x4E, "KPAD"},
    {0x4F, "KP1"},
    {0x50, "KP2"},
    {0x51, "KP3"},
    {0x52, "KP0"},
    {0x53, "KPDL"},
    {0x56, "LSGT"},
    {0x73, "AB11"},
    {0x7D, "AE13"},
    {0x7E, "KPPT"},
    {extended + 0x0D, "KPEQ"},
    {extended + 0x1C, "KPEN"},
    {extended + 0x1D, "RCTL"},
    {extended + 0x35, "KPDV"},
    {extended + 0x38, "RALT"},
};

} // namespace

// Returns the first entry whose code matches, or null for any code not in the table, a negative or
// out-of-range one included.
const char* keyNameOfCode(int code) {
    for (const KeyName& key : keyNames)
        if (key.code == code) return key.name;
    return nullptr;
}
