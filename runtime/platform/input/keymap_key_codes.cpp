#include "platform/input/keymap_key_codes.h"

#include "platform/input/key_places.h"

#include <xkbcommon/xkbcommon.h>

#include <cstddef>

namespace {

// The keys whose part matters more than their place, by the first symbol that a keymap
// gives them, with their engine key codes. A modifier key's symbol names its side.
struct ActingSymbol {
    xkb_keysym_t symbol;
    int code;
};

constexpr ActingSymbol modifierSymbols[] = {
    {XKB_KEY_Shift_L, 42},    {XKB_KEY_Shift_R, 54},  {XKB_KEY_Control_L, 29},
    {XKB_KEY_Control_R, 157}, {XKB_KEY_Alt_L, 56},    {XKB_KEY_Alt_R, 184},
    {XKB_KEY_Super_L, 219},   {XKB_KEY_Super_R, 220}, {XKB_KEY_ISO_Level3_Shift, 184},
};

// Symbols that count after the modifier that a key holds (see codeOfModifierHeld).
constexpr ActingSymbol otherSymbols[] = {{XKB_KEY_Caps_Lock, 58}, {XKB_KEY_Escape, 1}};

// The modifiers that characters and system keys depend on, with the engine key code of
// their left keys.
struct HeldModifier {
    const char* name;
    int code;
};

constexpr HeldModifier heldModifiers[] = {
    {XKB_MOD_NAME_CTRL, 29}, {XKB_MOD_NAME_SHIFT, 42}, {XKB_MOD_NAME_ALT, 56}};

template <std::size_t count>
int codeNamedBy(xkb_keysym_t symbol, const ActingSymbol (&symbols)[count]) {
    for (const ActingSymbol& acting : symbols)
        if (acting.symbol == symbol) return acting.code;
    return 0;
}

// The modifier that a key holds down while it is held, by the code of that modifier's
// left key: a key can hold one whatever symbol it gives (a Caps Lock key made an extra
// Control still gives Caps Lock's symbol). A modifier that the key locks (Shift Lock's
// Shift) is held by no key.
int codeOfModifierHeld(xkb_keymap* keymap, xkb_keycode_t key) {
    xkb_state* state = xkb_state_new(keymap);
    if (!state) return 0;
    xkb_state_update_key(state, key, XKB_KEY_DOWN);
    const xkb_mod_mask_t held = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
    xkb_state_update_key(state, key, XKB_KEY_UP);
    const xkb_mod_mask_t locked = xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED);
    xkb_state_unref(state);
    for (const HeldModifier& modifier : heldModifiers) {
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, modifier.name);
        if (index != XKB_MOD_INVALID && (held & ~locked) >> index & 1) return modifier.code;
    }
    return 0;
}

int codeActedAs(xkb_keymap* keymap, xkb_keycode_t key) {
    const xkb_keysym_t* symbols = nullptr;
    const xkb_keysym_t symbol = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &symbols) > 0
                                    ? symbols[0]
                                    : XKB_KEY_NoSymbol;
    if (const int code = codeNamedBy(symbol, modifierSymbols)) return code;
    if (const int code = codeOfModifierHeld(keymap, key)) return code;
    return codeNamedBy(symbol, otherSymbols);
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
