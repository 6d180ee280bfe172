#pragma once

// The modifier keys held when a key's character is asked for, each side apart, by the key
// codes that they read as: the right Alt key is AltGr on the layouts that have one. On an X
// server the keys down that read so act as its keymap makes them act, wherever it puts
// them. Caps Lock and the other toggles play no part.
struct KeyModifiers {
    bool leftShift = false;
    bool rightShift = false;
    bool leftControl = false;
    bool rightControl = false;
    bool leftAlt = false;
    bool rightAlt = false;
};

// The character that a key types with the modifiers held, by the engine's key code (the
// set-1 scan code, plus 128 for an extended key), in the 8-bit character set of programs
// (Windows-1252, 128 to 159 included); 0 when it types none or one outside that set.
// While the window is on an X server the server's keyboard layout decides, as it is at the
// time of asking: the layout group that it has locked, moved on by pressGroup, the group
// that the key's press chose beyond the locked one (a latched group, or one that a held
// key selects), as the key's message carried it. Elsewhere the US layout does. Alt alone
// changes nothing, Control with Alt types nothing, and Control turns a few characters into
// control codes (letters into 1 to 26). Each call stands for a press of the key: on an X
// server dead keys and Compose sequences combine the presses asked for one after the other
// (see KeyComposer), as the user's compose tables say; a dead key or the Compose key types
// nothing, the key that ends the sequence types its character (a dead key's accent after
// Space), and a key that cannot go on with the sequence types nothing.
int characterOfKey(int code, KeyModifiers modifiers, int pressGroup);
