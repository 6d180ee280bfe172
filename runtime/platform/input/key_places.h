#pragma once

// A place on the keyboard as X keyboard maps name it ("AC01" for the key right of Caps
// Lock, "UP" for the up arrow), with its engine key code (the set-1 scan code, plus 128 for
// an extended key). A keymap gives its keys these names under any set of X key codes; a
// place that two sets name each their own way is listed under both names.
struct KeyPlace {
    const char* name;
    int code;
};

// Every named place that has an engine key code.
struct KeyPlaces {
    const KeyPlace* begin() const;
    const KeyPlace* end() const;
};

inline KeyPlaces keyPlaces() { return {}; }
