#include "platform/input/us_layout.h"

namespace {

// What one key types alone and with Shift.
struct KeyCharacters {
    int scanCode;
    int plain;
    int shifted;
};

constexpr int escape = 27;

// Letters come from the rows below; these are the other keys that type something.
constexpr KeyCharacters keyCharacters[] = {
    {0x01, escape, escape}, {0x02, '1', '!'},   {0x03, '2', '@'},   {0x04, '3', '#'},
    {0x05, '4', '$'},       {0x06, '5', '%'},   {0x07, '6', '^'},   {0x08, '7', '&'},
    {0x09, '8', '*'},       {0x0A, '9', '('},   {0x0B, '0', ')'},   {0x0C, '-', '_'},
    {0x0D, '=', '+'},       {0x0E, '\b', '\b'}, {0x0F, '\t', '\t'}, {0x1A, '[', '{'},
    {0x1B, ']', '}'},       {0x1C, '\r', '\r'}, {0x27, ';', ':'},   {0x28, '\'', '"'},
    {0x29, '`', '~'},       {0x2B, '\\', '|'},  {0x33, ',', '<'},   {0x34, '.', '>'},
    {0x35, '/', '?'},       {0x37, '*', '*'},   {0x39, ' ', ' '},   {0x4A, '-', '-'},
    {0x4E, '+', '+'},       {0x56, '\\', '|'},  {0x7E, '.', '.'},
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
            return {scanCode, letter, letter - 'a' + 'A'};
        }
    }
    for (const KeyCharacters& key : keyCharacters)
        if (key.scanCode == scanCode) return key;
    return {};
}

} // namespace

int usLayoutCharacter(int scanCode, bool shift) {
    const KeyCharacters key = charactersOf(scanCode);
    return shift ? key.shifted : key.plain;
}
