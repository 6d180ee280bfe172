#include "platform/input/server_keymap.h"

// The keyboard extension's header names a field "explicit", a C++ keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <SDL_video.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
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

unsigned ServerKeymap::groupChosenByPress(unsigned eventGroup) {
    followChanges();
    const unsigned groups = std::max(xkb_keymap_num_layouts(keymap_), 1u);
    return (eventGroup + groups - lockedGroup() % groups) % groups;
}

// A key held as a code that none of the keys down reads as (it went down as that code
// before the map changed, or the server let it up before the window heard of it) is stood
// for by a key that reads as the code.
std::vector<unsigned> ServerKeymap::keysHeldAs(const std::vector<int>& heldCodes) {
    std::vector<unsigned> keys;
    if (heldCodes.empty()) return keys;
    xcb_query_keymap_reply_t* server =
        xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr);
    for (const int code : heldCodes) {
        const std::size_t before = keys.size();
        for (unsigned key = 0; server && key < 8 * sizeof server->keys; ++key)
            if ((server->keys[key / 8] >> (key % 8) & 1) && codes_.code(key) == code)
                keys.push_back(key);
        if (keys.size() == before)
            if (const unsigned key = codes_.keyReadingAs(code)) keys.push_back(key);
    }
    std::free(server);
    return keys;
}

// The locked group is asked each time: the user switches layouts whenever they like, and
// a key read later than pressed types in the layout switched to meanwhile.
KeymapCharacter ServerKeymap::character(int code, const std::vector<int>& heldCodes,
                                        unsigned pressGroup) {
    followChanges();
    const unsigned key = codes_.keyReadingAs(code);
    if (!key) return {};
    xkb_state* state = xkb_state_new(keymap_);
    if (!state) return {};
    for (const unsigned held : keysHeldAs(heldCodes))
        xkb_state_update_key(state, held, XKB_KEY_DOWN);
    // The press's own group sits where a latched group would; the library wraps the sum.
    xkb_state_update_mask(state, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                          xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED), 0, pressGroup,
                          lockedGroup());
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
