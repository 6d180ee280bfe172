/*
 * Turns a key press into a Windows-1252 character. On an X server it goes through the server's
 * keymap and then the compose sequences; elsewhere it goes through the US layout. Both paths fill
 * a KeymapCharacter whose control and alt flags say whether those modifiers still act after
 * choosing the symbol. Control with Alt yields nothing, and Control alone passes the character
 * through withControl.
 */
#include "platform/input/keyboard_layout.h"

#include "platform/font/windows1252.h"
#include "platform/input/key_composer.h"
#include "platform/input/key_press_state.h"
#include "platform/input/server_keymap.h"
#include "platform/input/us_layout.h"

namespace {

// What Control makes of a character, alone and, where it says so, with Shift too. Other
// characters type nothing with Control.
struct ControlCharacter {
    int typed;
    int withControl;
    bool alsoWithShift;
};

constexpr ControlCharacter controlCharacters[] = {
    {'[', 27, false},   {'\\', 28, false},   {']', 29, false}, {'^', 30, true},   {'_', 31, true},
    {'\b', 127, false}, {'\r', '\n', false}, {27, 27, false},  {' ', ' ', false},
};

// Letters without Shift become 1 to 26 ('c', 99, gives 3). With Shift, only the entries marked
// alsoWithShift apply ('^' gives 30), so a Shift-made capital gives 0.
int withControl(int character, bool shift) {
    if (!shift && character >= 'a' && character <= 'z') return character - 'a' + 1;
    for (const ControlCharacter& control : controlCharacters)
        if (control.typed == character && (!shift || control.alsoWithShift))
            return control.withControl;
    return 0;
}

KeymapCharacter throughServerKeymap(ServerKeymap& keymap, int code, int pressState) {
    KeymapCharacter typed =
        keymap.character(code, pressModifiers(pressState), pressGroup(pressState));
    // The composer sees every press in turn, so each call advances or ends any sequence under way.
    typed.character = serverKeyComposer().typed(typed.symbol, typed.character);
    return typed;
}

KeymapCharacter throughUsLayout(int code, unsigned modifiers) {
    KeymapCharacter typed;
    // Masking with 127 drops the extended bit: keypad Enter (156) is looked up as Return's scan
    // code 28.
    typed.character = char32_t(usLayoutCharacter(code & 127, modifiers & shiftModifier));
    typed.control = modifiers & controlModifier;
    typed.alt = modifiers & altModifier;
    return typed;
}

} // namespace

int characterOfKey(int code, int pressState) {
    ServerKeymap* keymap = windowServerKeymap();
    const unsigned modifiers = pressModifiers(pressState);
    const KeymapCharacter typed =
        keymap ? throughServerKeymap(*keymap, code, pressState) : throughUsLayout(code, modifiers);
    if (typed.control && typed.alt) return 0;
    // Control is applied after the conversion, so a character outside the set stays 0.
    const int character = unicodeToWindows1252(typed.character);
    return typed.control ? withControl(character, modifiers & shiftModifier) : character;
}
