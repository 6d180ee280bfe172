#pragma once

#include "platform/input/keyboard_device.h"
#include "platform/input/mouse_device.h"

#include <deque>

// What the pump has fed to the acquired keyboard and mouse and they have not yet taken,
// and the buttons that it finds held whether the mouse is acquired or not.
struct InputFeedState {
    bool keyboardAcquired = false;
    std::deque<KeyEvent> keys;
    bool mouseAcquired = false;
    MouseState mouse;
    bool buttonsHeld[3] = {};
};

InputFeedState& inputFeedState();
