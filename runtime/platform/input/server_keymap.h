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
    // map and in the layout group that the server has now; nothing for a key that the map
    // lacks. Control and Alt are in effect beyond the symbol unless they chose it.
    KeymapCharacter character(const char* key, const std::vector<const char*>& held);
    // The X key code of the key that the map names so (directly or by an alias); 0 when the
    // map lacks it.
    unsigned keyCode(const char* key);

private:
    void readKeymap();
    void followChanges();
    void takeServerGroup(xkb_state* state);

    xcb_connection_t* connection_ = nullptr;
    int device_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

// The X server's keymap while the window is on X; null under other video drivers (the
// dummy driver of tests and benchmarks) and where the server's keymap cannot be read.
ServerKeymap* windowServerKeymap();
