/*
 * Feeds the keyboard from the window's messages and, while it is acquired, from the platform
 * keyboard's buffered events. Each press's state is kept in a ring that runs alongside the base
 * queue.
 */
#include "media/input/gx_keyboard.h"

#include "media/input/gx_input.h"

#include <iterator>

bool gxKeyboard::acquire() { return acquired = device_.acquire(); }

void gxKeyboard::unacquire() {
    device_.unacquire();
    acquired = false;
}

void gxKeyboard::update() {
    pumpMessages();
    if (!acquired) return;
    KeyEvent events[KeyboardDevice::keyEventCapacity];
    const int count = device_.takeEvents(events, int(std::size(events)));
    for (int k = 0; k < count; ++k) {
        if (events[k].down)
            pressEvent(events[k].code, events[k].pressState);
        else
            upEvent(events[k].code);
    }
}

void gxKeyboard::pressEvent(int code, int pressState) {
    // downEvent moves put only when it queued the code. Comparing put with its old value shows
    // whether this slot now holds the press; a dropped press stores no state.
    const int slot = put;
    downEvent(code);
    if (put != slot) pressStates_[slot % queueSize] = pressState;
}

int gxKeyboard::getKey(int& pressState) {
    update();
    if (get >= put) {
        pressState = 0;
        return 0;
    }
    pressState = pressStates_[get % queueSize];
    return queue[get++ % queueSize];
}
