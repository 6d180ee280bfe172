#include "platform/input/key_composer.h"

#include "platform/input/compose_table.h"

#include <xkbcommon/xkbcommon-compose.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <system_error>

namespace {

// The length of a UTF-8 sequence by its first byte; 0 for a byte that begins none.
int sequenceLength(unsigned lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    return (lead >> 3) == 0x1E ? 4 : 0;
}

// The one code point that a UTF-8 text holds; 0 for an empty text or one of several.
char32_t onlyCodePoint(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const int length = sequenceLength(bytes[0]);
    if (!bytes[0] || !length) return 0;
    char32_t point = length == 1 ? bytes[0] : bytes[0] & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
        if ((bytes[k] >> 6) != 0x2) return 0;
        point = point << 6 | (bytes[k] & 0x3Fu);
    }
    return bytes[length] ? 0 : point;
}

// Where no thread can be started, the first key builds the table: it waits for it anyway.
// The sources are passed as copies: a start that fails may have taken what it was given.
std::future<xkb_compose_table*> startBuilding(const ComposeSources& sources) {
    try {
        return std::async(std::launch::async, newComposeTable, sources);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, newComposeTable, sources);
    }
}

} // namespace

KeyComposer::KeyComposer(const std::string& locale)
    : building_(startBuilding(composeSources(locale))) {}

KeyComposer::~KeyComposer() {
    if (building_.valid() &&
        building_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        table_ = building_.get();
    xkb_compose_state_unref(state_);
    xkb_compose_table_unref(table_);
}

// A sequence that has ended or been cancelled makes way for a new one at the next press.
char32_t KeyComposer::typed(uint32_t symbol, char32_t own) {
    if (building_.valid()) {
        table_ = building_.get();
        if (table_) state_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    if (!state_ || symbol == XKB_KEY_NoSymbol) return own;
    if (xkb_compose_state_feed(state_, symbol) == XKB_COMPOSE_FEED_IGNORED) return own;
    switch (xkb_compose_state_get_status(state_)) {
    case XKB_COMPOSE_NOTHING: return own;
    case XKB_COMPOSE_COMPOSED: {
        char text[8];
        const int size = xkb_compose_state_get_utf8(state_, text, sizeof text);
        return size > 0 && size < int(sizeof text) ? onlyCodePoint(text) : 0;
    }
    default: return 0;
    }
}

std::string composeLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "C";
}

// A dead key or the Compose key goes on acting at the next key asked for, as typing goes on.
// The composer is never destroyed: the process ends without waiting for its build, which
// may wait for ever on the user's file (a pipe that nobody writes, a hung network folder).
KeyComposer& serverKeyComposer() {
    static KeyComposer& composer = *new KeyComposer(composeLocale());
    return composer;
}
