#pragma once

// What a key press's character follows beside the key: the modifiers and the layout group
// in effect as the key went down. The character is the one of that state however late the
// program reads the key, as an X client's lookup follows the state of the key's event. The
// state travels with the press through the window's messages and the keyboard's queue as
// one int, packed as an X key event's state packs it: the modifiers as X numbers them
// (Shift 1, Lock 2, Control 4, Mod1 to Mod5 8 to 128) in bits 0 to 7, the group in bits 13
// and 14. Without an X server Mod1 stands for Alt, and the group is 0.

constexpr unsigned shiftModifier = 1u << 0;
constexpr unsigned controlModifier = 1u << 2;
constexpr unsigned altModifier = 1u << 3;

constexpr int keyPressState(unsigned modifiers, unsigned group) {
    return int((modifiers & 0xFFu) | (group & 3u) << 13);
}
constexpr unsigned pressModifiers(int state) { return unsigned(state) & 0xFFu; }
constexpr unsigned pressGroup(int state) { return unsigned(state) >> 13 & 3u; }

// The modifier that a key standing as the engine key code holds for characters: Shift for
// either Shift key, Control for either Control key, Alt for either Alt key (through a
// keymap the right one is AltGr where the layout has one); 0 for every other key, the
// toggles among them.
unsigned modifierOfKeyCode(int code);
