#include "platform/input/keymap_key_codes.h"

#include "platform/input/key_places.h"

#include <xkbcommon/xkbcommon.h>

namespace {

// The keys whose part matters more than their place, by the first symbol that a keymap
// gives them, with their engine key codes.
struct ActingSymbol {
    xkb_keysym_t symbol;
    int code;
};

constexpr ActingSymbol actingSymbols[] = {
    {XKB_KEY_Shift_L, 42},    {XKB_KEY_Shift_R, 54},  {XKB_KEY_Control_L, 29},
    {XKB_KEY_Control_R, 157}, {XKB_KEY_Alt_L, 56},    {XKB_KEY_Alt_R, 184},
    {XKB_KEY_Super_L, 219},   {XKB_KEY_Super_R, 220}, {XKB_KEY_ISO_Level3_Shift, 184},
    {XKB_KEY_Caps_Lock, 58},  {XKB_KEY_Escape, 1},
};

int codeActedAs(xkb_keymap* keymap, xkb_keycode_t key) {
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &symbols) < 1) return 0;
    for (const ActingSymbol& acting : actingSymbols)
        if (acting.symbol == symbols[0]) return acting.code;
    return 0;
}

} // namespace

void KeymapKeyCodes::read(xkb_keymap* keymap) {
    places_.fill(0);
    codes_.fill(0);
    if (!keymap) return;
    // The library finds a place by any of its names, aliases included.
    for (const KeyPlace& place : keyPlaces()) {
        const xkb_keycode_t key = xkb_keymap_key_by_name(keymap, place.name);
        if (key < places_.size()) places_[key] = place.code;
    }
    for (xkb_keycode_t key = 0; key < codes_.size(); ++key) {
        const int actedAs = codeActedAs(keymap, key);
        codes_[key] = actedAs ? actedAs : places_[key];
    }
}

int KeymapKeyCodes::code(unsigned xKeyCode) const {
    return xKeyCode < codes_.size() ? codes_[xKeyCode] : 0;
}

unsigned KeymapKeyCodes::keyReadingAs(int code) const {
    if (!code) return 0;
    unsigned found = 0;
    for (unsigned key = 0; key < codes_.size(); ++key) {
        if (codes_[key] != code) continue;
        if (places_[key] == code) return key;
        if (!found) found = key;
    }
    return found;
}
