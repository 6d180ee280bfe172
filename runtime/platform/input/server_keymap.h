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
    // What the key that reads as code gives with the held keys down and every modifier lock
    // off, through the map, in the layout group that the server has locked now moved on by
    // pressGroup (what groupChosenByPress gave for the key's press); nothing where no key
    // reads as code. The held keys are those down on the server now that read as one of
    // heldCodes, so that each acts as the map makes it act (a Control on the Caps Lock key,
    // AltGr on another); a code that no key down reads as stands for a key that reads as
    // it. They give modifiers only: the press chose the group. Control and Alt are in
    // effect beyond the symbol unless they chose it.
    KeymapCharacter character(int code, const std::vector<int>& heldCodes, unsigned pressGroup);
    // The part of a key press's layout group beyond the group locked now, given the group
    // that the press's event reports: a latched group, or one that held keys select.
    unsigned groupChosenByPress(unsigned eventGroup);
    // The engine key code that the key with the X key code reads as; 0 for a key with none.
    int codeOfKey(unsigned xKeyCode);

private:
    void readKeymap();
    void followChanges();
    // The layout group that the server has locked; 0 when it cannot be asked.
    unsigned lockedGroup();
    // The X key codes of the keys that stand for heldCodes (see character).
    std::vector<unsigned> keysHeldAs(const std::vector<int>& heldCodes);

    xcb_connection_t* connection_ = nullptr;
    int device_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    KeymapKeyCodes codes_;
};

// The X server's keymap while the window is on X; null under other video drivers (the
// dummy driver of tests and benchmarks) and where the server's keymap cannot be read.
ServerKeymap* windowServerKeymap();
