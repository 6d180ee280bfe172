#pragma once

// A key as the keyboard's set-1 scan code reports it: the code (1 to 127, 0 for a key
// that has none) and whether it comes with the extended prefix.
struct KeyScanCode {
    int code = 0;
    bool extended = false;
};

// The scan code of a key by its SDL scancode.
KeyScanCode scanCodeOfKey(int sdlScancode);

// The scan code of a key by its X key code, for the keys whose place SDL's scancodes do not
// tell; no code for the others, and while the window is not on an X server.
KeyScanCode scanCodeOfServerKey(unsigned xKeyCode);
