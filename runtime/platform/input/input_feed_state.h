#pragma once

#include "platform/input/keyboard_device.h"
#include "platform/input/mouse_device.h"

#include <deque>

// What the pump has fed to the acquired keyboard and mouse and they have not yet taken.
struct InputFeedState {
    bool keyboardAcquired = false;
    std::deque<KeyEvent> keys;
    bool mouseAcquired = false;
    MouseState mouse;
};

InputFeedState& inputFeedState();
