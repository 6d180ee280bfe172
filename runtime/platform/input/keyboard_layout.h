#pragma once

// The modifier keys held while a key is pressed. Caps Lock and the other toggles play
// no part.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// The character that a key types on the US keyboard layout, by its set-1 scan code
// without the extended flag (1 to 127), or 0 when it types none. Alt alone changes
// nothing; Control with Alt types nothing, as the layout has no third level.
int characterOfScanCode(int scanCode, KeyModifiers modifiers);
