/*
 * Finds the character modifier that each left and right Shift, Control and Alt key holds.
 */
#include "platform/input/key_press_state.h"

namespace {

struct ModifierKey {
    int code;
    unsigned modifier;
};

// Right Control and right Alt are extended keys: 29+128 and 56+128.
constexpr ModifierKey modifierKeys[] = {
    {42, shiftModifier},    {54, shiftModifier}, {29, controlModifier},
    {157, controlModifier}, {56, altModifier},   {184, altModifier},
};

} // namespace

unsigned modifierOfKeyCode(int code) {
    for (const ModifierKey& key : modifierKeys)
        if (key.code == code) return key.modifier;
    return 0;
}
