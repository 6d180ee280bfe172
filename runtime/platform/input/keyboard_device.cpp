/*
 * Keeps no state of its own: acquisition and the kept key events live in the shared input feed
 * state, so every object sees and drains one queue.
 */
#include "platform/input/keyboard_device.h"

#include "platform/input/input_feed_state.h"

#include <algorithm>

KeyboardDevice::~KeyboardDevice() {
    if (acquired()) unacquire();
}

bool KeyboardDevice::acquire() {
    inputFeedState().keyboardAcquired = true;
    return true;
}

void KeyboardDevice::unacquire() {
    InputFeedState& feed = inputFeedState();
    feed.keyboardAcquired = false;
    feed.keys.clear();
}

bool KeyboardDevice::acquired() const { return inputFeedState().keyboardAcquired; }

int KeyboardDevice::takeEvents(KeyEvent* events, int max) {
    std::deque<KeyEvent>& keys = inputFeedState().keys;
    // Clamps the count to the number of events kept; events needs room for max entries.
    const int count = std::min(max, int(keys.size()));
    std::copy_n(keys.begin(), count, events);
    keys.erase(keys.begin(), keys.begin() + count);
    return count;
}
