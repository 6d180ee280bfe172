#include "platform/input/keyboard_layout.h"

#include "platform/font/windows1252.h"
#include "platform/input/key_composer.h"
#include "platform/input/server_keymap.h"
#include "platform/input/us_layout.h"

#include <vector>

namespace {

// The modifier keys by their engine key codes.
struct ModifierKey {
    bool KeyModifiers::*held;
    int code;
};

constexpr ModifierKey modifierKeys[] = {
    {&KeyModifiers::leftShift, 42},   {&KeyModifiers::rightShift, 54},
    {&KeyModifiers::leftControl, 29}, {&KeyModifiers::rightControl, 157},
    {&KeyModifiers::leftAlt, 56},     {&KeyModifiers::rightAlt, 184},
};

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

int withControl(int character, bool shift) {
    if (!shift && character >= 'a' && character <= 'z') return character - 'a' + 1;
    for (const ControlCharacter& control : controlCharacters)
        if (control.typed == character && (!shift || control.alsoWithShift))
            return control.withControl;
    return 0;
}

KeymapCharacter throughServerKeymap(ServerKeymap& keymap, int code, KeyModifiers modifiers,
                                    int pressGroup) {
    std::vector<int> held;
    for (const ModifierKey& modifier : modifierKeys)
        if (modifiers.*modifier.held) held.push_back(modifier.code);
    KeymapCharacter typed = keymap.character(code, held, unsigned(pressGroup));
    typed.character = serverKeyComposer().typed(typed.symbol, typed.character);
    return typed;
}

KeymapCharacter throughUsLayout(int code, KeyModifiers modifiers) {
    KeymapCharacter typed;
    typed.character =
        char32_t(usLayoutCharacter(code & 127, modifiers.leftShift || modifiers.rightShift));
    typed.control = modifiers.leftControl || modifiers.rightControl;
    typed.alt = modifiers.leftAlt || modifiers.rightAlt;
    return typed;
}

} // namespace

int characterOfKey(int code, KeyModifiers modifiers, int pressGroup) {
    ServerKeymap* keymap = windowServerKeymap();
    const KeymapCharacter typed = keymap ? throughServerKeymap(*keymap, code, modifiers, pressGroup)
                                         : throughUsLayout(code, modifiers);
    if (typed.control && typed.alt) return 0;
    const int character = unicodeToWindows1252(typed.character);
    return typed.control ? withControl(character, modifiers.leftShift || modifiers.rightShift)
                         : character;
}
