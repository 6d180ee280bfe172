#include "platform/input/mouse_device.h"

#include "platform/input/input_feed_state.h"

#include <SDL.h>

MouseDevice::~MouseDevice() {
    if (acquired()) unacquire();
}

bool MouseDevice::acquire() {
    InputFeedState& feed = inputFeedState();
    if (feed.mouseAcquired) return true;
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
    // Buttons held already count from the start; movement only from now on.
    const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    feed.mouse = MouseState{};
    feed.mouse.buttons[0] = held & SDL_BUTTON_LMASK;
    feed.mouse.buttons[1] = held & SDL_BUTTON_RMASK;
    feed.mouse.buttons[2] = held & SDL_BUTTON_MMASK;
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
