#pragma once

#include <array>

struct xkb_keymap;

// What each key of a keyboard map reads as, by X key code: the engine key code of its place
// (see keyPlaces), unless the map makes it a key whose part matters more than its place:
// by the first symbol that it gives, a modifier key (Shift, Control, Alt, AltGr, a Windows
// key); else by the modifier that it holds down while held, the left Control, Shift or Alt
// key (a Caps Lock key that also acts as Control); else by that symbol, Caps Lock or
// Escape. Then it reads as that key, wherever the map puts it.
class KeymapKeyCodes {
public:
    // Reads the codes of a map's keys; none without a map.
    void read(xkb_keymap* keymap);

    // The engine key code of the key with the X key code; 0 for a key that has none.
    int code(unsigned xKeyCode) const;
    // The X key code of a key that reads as code, the one at the code's own place where
    // there are several; 0 where no key does.
    unsigned keyReadingAs(int code) const;

private:
    std::array<int, 256> places_{};
    std::array<int, 256> codes_{};
};
