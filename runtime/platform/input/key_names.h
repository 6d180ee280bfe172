#pragma once

// The name that X keyboard maps give the key with an engine key code (the set-1 scan code,
// plus 128 for an extended key), such as "AC01" for the key right of Caps Lock: a place on
// the keyboard, whatever the layout types there. Null for a key that types no character
// on any layout and is no modifier.
const char* keyNameOfCode(int code);
