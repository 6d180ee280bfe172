#pragma once

// A key as the keyboard's set-1 scan code reports it: the code (1 to 127, 0 for a key
// that has none) and whether it comes with the extended prefix.
struct KeyScanCode {
    int code = 0;
    bool extended = false;
};

// The scan code of a key by its SDL scancode.
KeyScanCode scanCodeOfKey(int sdlScancode);

// The scan code of a key by the X key code that an X server with the kernel's key numbers
// (the evdev key codes, as servers on Linux have) gives it: its place on the keyboard,
// whatever the keymap makes of the key. For a server whose keymap cannot be read: the
// server's keymap names the places of its keys under any set of key codes.
KeyScanCode scanCodeOfServerKey(unsigned xKeyCode);
