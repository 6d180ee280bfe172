#include "platform/window/scan_codes.h"

namespace {

// X servers number keys by the kernel's key numbers plus 8, and the kernel numbers a key by
// its place on the keyboard, whatever the layout makes of it.
constexpr unsigned serverKeyOffset = 8;

// The kernel numbers the keys of the original keyboard's main block and keypad by their
// set-1 scan codes.
constexpr int lastKeyNumberedByScanCode = 0x53;

struct KernelKeyEntry {
    int kernelKey;
    int code;
    bool extended;
};

constexpr bool ext = true;

// The other keys with a set-1 scan code, by kernel key number.
constexpr KernelKeyEntry kernelKeyTable[] = {
    {86, 0x56, false},  // the key between Left Shift and Z
    {87, 0x57, false},  // F11
    {88, 0x58, false},  // F12
    {89, 0x73, false},  // Ro
    {92, 0x79, false},  // Henkan
    {93, 0x70, false},  // Katakana/Hiragana
    {94, 0x7B, false},  // Muhenkan
    {96, 0x1C, ext},    // keypad Enter
    {97, 0x1D, ext},    // Right Control
    {98, 0x35, ext},    // keypad /
    {99, 0x37, ext},    // Print Screen
    {100, 0x38, ext},   // Right Alt
    {102, 0x47, ext},   // Home
    {103, 0x48, ext},   // Up
    {104, 0x49, ext},   // Page Up
    {105, 0x4B, ext},   // Left
    {106, 0x4D, ext},   // Right
    {107, 0x4F, ext},   // End
    {108, 0x50, ext},   // Down
    {109, 0x51, ext},   // Page Down
    {110, 0x52, ext},   // Insert
    {111, 0x53, ext},   // Delete
    {113, 0x20, ext},   // Mute
    {114, 0x2E, ext},   // Volume Down
    {115, 0x30, ext},   // Volume Up
    {116, 0x5E, ext},   // Power
    {117, 0x0D, ext},   // keypad =
    {119, 0x45, ext},   // Pause
    {121, 0x7E, false}, // keypad comma
    {124, 0x7D, false}, // Yen
    {125, 0x5B, ext},   // Left Windows
    {126, 0x5C, ext},   // Right Windows
    {127, 0x5D, ext},   // Menu
    {128, 0x68, ext},   // browser Stop
    {140, 0x21, ext},   // Calculator
    {142, 0x5F, ext},   // Sleep
    {143, 0x63, ext},   // Wake
    {155, 0x6C, ext},   // Mail
    {156, 0x66, ext},   // browser Favourites
    {157, 0x6B, ext},   // My Computer
    {158, 0x6A, ext},   // browser Back
    {159, 0x69, ext},   // browser Forward
    {163, 0x19, ext},   // Next Track
    {164, 0x22, ext},   // Play/Pause
    {165, 0x10, ext},   // Previous Track
    {166, 0x24, ext},   // Stop
    {172, 0x32, ext},   // browser Home
    {173, 0x67, ext},   // browser Refresh
    {183, 0x64, false}, // F13
    {184, 0x65, false}, // F14
    {185, 0x66, false}, // F15
    {217, 0x65, ext},   // browser Search
    {226, 0x6D, ext},   // Media Select
};

} // namespace

KeyScanCode scanCodeOfServerKey(unsigned xKeyCode) {
    if (xKeyCode <= serverKeyOffset) return {};
    const unsigned kernelKey = xKeyCode - serverKeyOffset;
    if (kernelKey <= lastKeyNumberedByScanCode) return {int(kernelKey), false};
    for (const KernelKeyEntry& entry : kernelKeyTable)
        if (unsigned(entry.kernelKey) == kernelKey) return {entry.code, entry.extended};
    return {};
}
