/*
 * Hands the pump's key and mouse events to one shared feed state for the acquired devices to take:
 * keys queue up to the keyboard's event capacity, and motion and wheel units add up until taken.
 */
#include "platform/input/input_feed.h"

#include "platform/input/input_feed_state.h"

InputFeedState& inputFeedState() {
    static InputFeedState state;
    return state;
}

void feedKey(int code, bool down, int pressState) {
    InputFeedState& feed = inputFeedState();
    if (feed.keyboardAcquired && int(feed.keys.size()) < KeyboardDevice::keyEventCapacity)
        feed.keys.push_back({code, down, pressState});
}

void feedMouseMotion(int dx, int dy) {
    InputFeedState& feed = inputFeedState();
    if (!feed.mouseAcquired) return;
    feed.mouse.moveX += dx;
    feed.mouse.moveY += dy;
}

void feedMouseButton(int button, bool down) {
    InputFeedState& feed = inputFeedState();
    // Only buttons 1 to 3 are kept; buttonsHeld tracks them even while the mouse is not acquired.
    if (button < 1 || button > 3) return;
    feed.buttonsHeld[button - 1] = down;
    if (feed.mouseAcquired) feed.mouse.buttons[button - 1] = down;
}

void feedMouseWheel(int units) {
    InputFeedState& feed = inputFeedState();
    if (feed.mouseAcquired) feed.mouse.wheel += units;
}
