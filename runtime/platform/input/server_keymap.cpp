#include "platform/input/server_keymap.h"

// The keyboard extension's header names a field "explicit", a C++ keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <SDL_video.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// The server's notices that its keymap changed: a new keyboard (or a new set of key
// codes), or any part of the map.
constexpr uint16_t keymapEvents =
    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
constexpr uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                              XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                              XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_KEY_BEHAVIORS |
                              XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

// The modifiers that X numbers (Shift, Lock, Control, Mod1 to Mod5), which the library
// numbers alike, before the keymap's virtual ones.
constexpr xkb_mod_mask_t realModifiers = 0xFF;

// The library would otherwise write its warnings about a server's map to standard error.
void ignoreLog(xkb_context*, xkb_log_level, const char*, va_list) {}

// Whether a modifier is in effect and did not choose the key's symbol: Control alone does
// not choose the keypad operators' symbols, although a level of theirs needs Control with
// Alt.
bool inEffectBeyondSymbol(xkb_state* state, xkb_keycode_t key, const char* modifier) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(xkb_state_get_keymap(state), modifier);
    return index != XKB_MOD_INVALID &&
           xkb_state_mod_index_is_active(state, index, XKB_STATE_MODS_EFFECTIVE) > 0 &&
           xkb_state_mod_index_is_consumed2(state, key, index, XKB_CONSUMED_MODE_GTK) == 0;
}

// Shift with Tab gives the symbol of a Tab that moves left, which types a Tab too.
char32_t characterOfSymbol(xkb_keysym_t symbol) {
    return symbol == XKB_KEY_ISO_Left_Tab ? U'\t' : xkb_keysym_to_utf32(symbol);
}

} // namespace

ServerKeymap::ServerKeymap() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return;
    if (!xkb_x11_setup_xkb_extension(
            connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
    if (device_ < 0) return;
    const xcb_xkb_select_events_details_t details = {};
    xcb_xkb_select_events_aux(connection_, xcb_xkb_device_spec_t(device_), keymapEvents, 0,
                              keymapEvents, mapParts, mapParts, &details);
    context_ = xkb_context_new(
        xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context_) return;
    xkb_context_set_log_fn(context_, ignoreLog);
    readKeymap();
}

ServerKeymap::~ServerKeymap() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
    if (connection_) xcb_disconnect(connection_);
}

// A map that cannot be read leaves the one read before in use.
void ServerKeymap::readKeymap() {
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return;
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    codes_.read(keymap_);
}

// The connection receives nothing but the change notices.
void ServerKeymap::followChanges() {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        changed = true;
        std::free(event);
    }
    if (changed) readKeymap();
}

unsigned ServerKeymap::lockedGroup() {
    xcb_xkb_get_state_reply_t* server = xcb_xkb_get_state_reply(
        connection_, xcb_xkb_get_state(connection_, xcb_xkb_device_spec_t(device_)), nullptr);
    if (!server) return 0;
    const unsigned group = server->lockedGroup;
    std::free(server);
    return group;
}

unsigned ServerKeymap::modifiersHeldBy(const std::vector<unsigned>& xKeyCodes, unsigned group) {
    followChanges();
    xkb_state* state = xkb_state_new(keymap_);
    if (!state) return 0;
    // A key acts as its symbols in the group say: the right Alt key of one layout is Alt,
    // of another AltGr.
    xkb_state_update_mask(state, 0, 0, 0, 0, 0, group);
    for (const unsigned key : xKeyCodes) xkb_state_update_key(state, key, XKB_KEY_DOWN);
    const xkb_mod_mask_t held = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
    xkb_state_unref(state);
    return held & realModifiers;
}

KeymapCharacter ServerKeymap::character(int code, unsigned modifiers, unsigned group) {
    followChanges();
    const unsigned key = codes_.keyReadingAs(code);
    if (!key) return {};
    xkb_state* state = xkb_state_new(keymap_);
    if (!state) return {};
    xkb_state_update_mask(state, modifiers & realModifiers, 0, 0, 0, 0, group);
    KeymapCharacter result;
    result.symbol = xkb_state_key_get_one_sym(state, key);
    result.character = characterOfSymbol(result.symbol);
    result.control = inEffectBeyondSymbol(state, key, XKB_MOD_NAME_CTRL);
    result.alt = inEffectBeyondSymbol(state, key, XKB_MOD_NAME_ALT);
    xkb_state_unref(state);
    return result;
}

int ServerKeymap::codeOfKey(unsigned xKeyCode) {
    followChanges();
    return codes_.code(xKeyCode);
}

ServerKeymap* windowServerKeymap() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
    static ServerKeymap keymap;
    return keymap.usable() ? &keymap : nullptr;
}
