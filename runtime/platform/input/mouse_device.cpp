#include "platform/input/mouse_device.h"

#include "platform/input/input_feed_state.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

MouseDevice::~MouseDevice() {
    if (acquired()) unacquire();
}

bool MouseDevice::acquire() {
    InputFeedState& feed = inputFeedState();
    if (feed.mouseAcquired) return true;
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
    // Buttons held already count from the start, as the pump found them (SDL's own account
    // keeps a button released while the window had lost the focus down); movement only from
    // now on.
    feed.mouse = MouseState{};
    std::copy(std::begin(feed.buttonsHeld), std::end(feed.buttonsHeld), feed.mouse.buttons);
    feed.mouseAcquired = true;
    return true;
}

void MouseDevice::unacquire() {
    InputFeedState& feed = inputFeedState();
    if (!feed.mouseAcquired) return;
    feed.mouseAcquired = false;
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool MouseDevice::acquired() const { return inputFeedState().mouseAcquired; }

bool MouseDevice::readState(MouseState& state) {
    InputFeedState& feed = inputFeedState();
    if (!feed.mouseAcquired) return false;
    state = feed.mouse;
    feed.mouse.moveX = feed.mouse.moveY = feed.mouse.wheel = 0;
    return true;
}
