/*
 * Keeps two button masks: held_ for the window's messages, and downForSdl_ for buttons let up here
 * that SDL still counts as down. Checks against the server's state move a bit from held_ to
 * downForSdl_, and back again.
 */
#include "platform/window/held_buttons.h"

#include "platform/window/window_message.h"

void HeldButtons::press(int button) { held_ |= heldButtonBit(button); }

void HeldButtons::release(int button) {
    held_ &= ~heldButtonBit(button);
    downForSdl_ &= ~heldButtonBit(button);
}

void HeldButtons::letUp(intptr_t bit) {
    held_ &= ~bit;
    // Remembered so that the next server press of this button is taken from the server's event,
    // since SDL makes no event of it.
    downForSdl_ |= bit;
}

std::vector<int> HeldButtons::heldOnServer(intptr_t serverHeld) {
    std::vector<int> buttons;
    for (int button = 1; button <= 3; ++button) {
        const intptr_t bit = heldButtonBit(button);
        if (!(held_ & bit) || (serverHeld & bit)) continue;
        letUp(bit);
        buttons.push_back(button);
    }
    return buttons;
}

bool HeldButtons::releasedUnheard(int button) {
    const intptr_t bit = heldButtonBit(button);
    if (!(held_ & bit)) return false;
    letUp(bit);
    return true;
}

bool HeldButtons::pressedOnServerAlone(int button) {
    const intptr_t bit = heldButtonBit(button);
    if (!(downForSdl_ & bit)) return false;
    downForSdl_ &= ~bit;
    held_ |= bit;
    return true;
}
