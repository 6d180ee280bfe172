#pragma once

// The character that a key types in the state that its press went down in (see
// key_press_state.h), by the engine's key code (the set-1 scan code, plus 128 for an
// extended key), in the 8-bit character set of programs (Windows-1252, 128 to 159
// included); 0 when it types none or one outside that set. While the window is on an X
// server the server's keyboard layout decides, in the press's group and with its
// modifiers, each acting as the keymap makes it act; elsewhere the US layout does, with
// Shift, Control and Alt. Alt alone changes nothing, Control with Alt types nothing, and
// Control turns a few characters into control codes (letters into 1 to 26). Each call
// stands for a press of the key: on an X server dead keys and Compose sequences combine
// the presses asked for one after the other (see KeyComposer), as the user's compose tables
// say; a dead key or the Compose key types nothing, the key that ends the sequence types
// its character (a dead key's accent after Space), and a key that cannot go on with the
// sequence types nothing.
int characterOfKey(int code, int pressState);
