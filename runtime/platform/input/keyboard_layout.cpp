#include "platform/input/keyboard_layout.h"

namespace {

// What one key types: alone, with Shift, with Control and with Shift and Control (0
// where that combination types nothing).
struct KeyCharacters {
    int scanCode;
    int plain;
    int shifted;
    int control;
    int shiftControl;
};

constexpr int escape = 27;
constexpr int deleteCharacter = 127;

// Letters come from the rows below; these are the other keys that type something.
constexpr KeyCharacters keyCharacters[] = {
    {0x01, escape, escape, escape, 0},
    {0x02, '1', '!', 0, 0},
    {0x03, '2', '@', 0, 0},
    {0x04, '3', '#', 0, 0},
    {0x05, '4', '$', 0, 0},
    {0x06, '5', '%', 0, 0},
    {0x07, '6', '^', 0, 30},
    {0x08, '7', '&', 0, 0},
    {0x09, '8', '*', 0, 0},
    {0x0A, '9', '(', 0, 0},
    {0x0B, '0', ')', 0, 0},
    {0x0C, '-', '_', 0, 31},
    {0x0D, '=', '+', 0, 0},
    {0x0E, '\b', '\b', deleteCharacter, 0},
    {0x0F, '\t', '\t', 0, 0},
    {0x1A, '[', '{', escape, 0},
    {0x1B, ']', '}', 29, 0},
    {0x1C, '\r', '\r', '\n', 0},
    {0x27, ';', ':', 0, 0},
    {0x28, '\'', '"', 0, 0},
    {0x29, '`', '~', 0, 0},
    {0x2B, '\\', '|', 28, 0},
    {0x33, ',', '<', 0, 0},
    {0x34, '.', '>', 0, 0},
    {0x35, '/', '?', 0, 0},
    {0x37, '*', '*', 0, 0},
    {0x39, ' ', ' ', ' ', 0},
    {0x4A, '-', '-', 0, 0},
    {0x4E, '+', '+', 0, 0},
    {0x56, '\\', '|', 28, 0},
};

// The letter rows, each from its first scan code on.
struct LetterRow {
    int firstScanCode;
    const char* letters;
};

constexpr LetterRow letterRows[] = {{0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}};

KeyCharacters charactersOf(int scanCode) {
    for (const LetterRow& row : letterRows) {
        for (int k = 0; row.letters[k]; ++k) {
            if (row.firstScanCode + k != scanCode) continue;
            const int letter = row.letters[k];
            return {scanCode, letter, letter - 'a' + 'A', letter - 'a' + 1, 0};
        }
    }
    for (const KeyCharacters& key : keyCharacters)
        if (key.scanCode == scanCode) return key;
    return {};
}

} // namespace

int characterOfScanCode(int scanCode, KeyModifiers modifiers) {
    if (modifiers.control && modifiers.alt) return 0;
    const KeyCharacters key = charactersOf(scanCode);
    if (modifiers.control) return modifiers.shift ? key.shiftControl : key.control;
    return modifiers.shift ? key.shifted : key.plain;
}
