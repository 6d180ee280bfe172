#pragma once

#include <vector>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

// What a key gives through a keymap with some keys held: the Unicode character of the
// symbol that the held keys choose (0 for a symbol without one, such as a dead key), and
// whether Control and Alt are in effect beyond choosing it.
struct KeymapCharacter {
    char32_t character = 0;
    bool control = false;
    bool alt = false;
};

// The X server's keyboard map, read over a connection of its own to the server that
// DISPLAY names and read again whenever the server says it changed (another layout, another
// keyboard). Keys are named as X keyboard maps name them ("AC01", "LFSH").
class ServerKeymap {
public:
    ServerKeymap();
    ~ServerKeymap();
    ServerKeymap(const ServerKeymap&) = delete;
    ServerKeymap& operator=(const ServerKeymap&) = delete;

    // False when there is no server, it has no keyboard extension or its map cannot be read.
    bool usable() const { return keymap_ != nullptr; }
    // What the key gives with the held keys down and every modifier lock off, through the
    // map, in the layout group that the server has locked now moved on by pressGroup (what
    // groupChosenByPress gave for the key's press); nothing for a key that the map lacks.
    // The held keys give modifiers only: the press chose the group. Control and Alt are in
    // effect beyond the symbol unless they chose it.
    KeymapCharacter character(const char* key, const std::vector<const char*>& held,
                              unsigned pressGroup);
    // The part of a key press's layout group beyond the group locked now, given the group
    // that the press's event reports: a latched group, or one that held keys select.
    unsigned groupChosenByPress(unsigned eventGroup);
    // The engine key code of the modifier key that the map makes of the key with the X key
    // code (its first symbol Shift, Control, Alt, AltGr, Windows or Caps Lock); 0 for any
    // other key.
    int modifierActedAs(unsigned keyCode);

private:
    void readKeymap();
    void followChanges();
    // The layout group that the server has locked; 0 when it cannot be asked.
    unsigned lockedGroup();

    xcb_connection_t* connection_ = nullptr;
    int device_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

// The X server's keymap while the window is on X; null under other video drivers (the
// dummy driver of tests and benchmarks) and where the server's keymap cannot be read.
ServerKeymap* windowServerKeymap();
