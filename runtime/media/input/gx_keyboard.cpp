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
            downEvent(events[k].code);
        else
            upEvent(events[k].code);
    }
}
