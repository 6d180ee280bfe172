#pragma once

#include <cstdint>
#include <future>
#include <string>

struct xkb_compose_table;
struct xkb_compose_state;

// Dead keys and Compose sequences, as the user's compose tables give them (see
// newComposeTable: the user's compose file, else the X libraries' table for the locale).
// Key presses are fed in the order that they are typed; each gives one character at most,
// so a sequence gives its character on the press that ends it, and the presses before it
// give none. Where no table can be read, every key types its own character.
class KeyComposer {
public:
    // The sequences for the locale (see composeLocale), from the files that the
    // environment names now. The table is built on a thread of its own from now on: the
    // first key waits only for as much of its build as is left. Where no thread can be
    // started, the first key builds it.
    explicit KeyComposer(const std::string& locale);
    // Waits for the build under way; one left to the first key is not done.
    ~KeyComposer();
    KeyComposer(const KeyComposer&) = delete;
    KeyComposer& operator=(const KeyComposer&) = delete;

    // What a press of the key that gives symbol (an X key symbol) types, where own is
    // what it types alone: own where it takes no part in a sequence (a modifier's press
    // leaves the sequence going); nothing (0) while it begins or goes on with one, and
    // when it cannot go on with one (it would type two characters), which ends that one;
    // the sequence's character when it ends one (0 for a sequence that gives several).
    char32_t typed(uint32_t symbol, char32_t own);

private:
    // The table's build, until the first key takes the table.
    std::future<xkb_compose_table*> building_;
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* state_ = nullptr;
};

// The locale that the environment names for characters (LC_ALL, LC_CTYPE, LANG, the first
// one set and not empty), or "C" where none is: the locale whose compose table the user's
// key presses follow.
std::string composeLocale();

// The composer of the keys read from the X server, for the locale that the environment
// names (see composeLocale). The first call makes it, which starts building its table: the
// window makes it as it opens on the server, so that the table is built before the
// program reads its first key. It lasts as long as the process, whose end does not wait
// for its build.
KeyComposer& serverKeyComposer();
