#pragma once

#include "platform/input/keymap_key_codes.h"

#include <cstdint>
#include <vector>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

// What a key gives through a keymap with some keys held: the symbol that the held keys
// choose (an X key symbol, 0 for none), its Unicode character (0 for a symbol without one,
// such as a dead key), and whether Control and Alt are in effect beyond choosing it.
struct KeymapCharacter {
    uint32_t symbol = 0;
    char32_t character = 0;
    bool control = false;
    bool alt = false;
};

// The X server's keyboard map, read over a connection of its own to the server that
// DISPLAY names and read again whenever the server says it changed (another layout, another
// keyboard, another set of key codes). Keys are known by the engine key codes that they
// read as (see KeymapKeyCodes).
class ServerKeymap {
public:
    ServerKeymap();
    ~ServerKeymap();
    ServerKeymap(const ServerKeymap&) = delete;
    ServerKeymap& operator=(const ServerKeymap&) = delete;

    // False when there is no server, it has no keyboard extension or its map cannot be read.
    bool usable() const { return keymap_ != nullptr; }
    // What the key that reads as code gives through the map with the modifiers (X's
    // modifier bits) in effect, in the layout group; nothing where no key reads as code.
    // Control and Alt are in effect beyond the symbol unless they chose it.
    KeymapCharacter character(int code, unsigned modifiers, unsigned group);
    // The modifiers (X's modifier bits) that the keys with the X key codes hold while they
    // are held, each acting as the map makes it act in the layout group (a Control on the
    // Caps Lock key, AltGr on another); the modifiers that they lock or latch are not held.
    unsigned modifiersHeldBy(const std::vector<unsigned>& xKeyCodes, unsigned group);
    // The layout group that the server has locked; 0 when it cannot be asked.
    unsigned lockedGroup();
    // The engine key code that the key with the X key code reads as; 0 for a key with none.
    int codeOfKey(unsigned xKeyCode);

private:
    void readKeymap();
    void followChanges();

    xcb_connection_t* connection_ = nullptr;
    int device_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    KeymapKeyCodes codes_;
};

// The X server's keymap while the window is on X; null under other video drivers (the
// dummy driver of tests and benchmarks) and where the server's keymap cannot be read.
ServerKeymap* windowServerKeymap();
