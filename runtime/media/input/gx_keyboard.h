#pragma once

#include "media/input/gx_direct_input_device.h"
#include "platform/input/keyboard_device.h"

// The keyboard. Acquired, it takes the key events that the platform's keyboard kept. Each
// queued press keeps the state that it went down in (the modifiers and the layout group,
// see key_press_state.h), for its character however late it is read.
class gxKeyboard : public gxDirectInputDevice {
public:
    using gxDevice::getKey;
    using gxDirectInputDevice::gxDirectInputDevice;

    bool acquire();
    void unacquire();
    void update() override;

    // A press, as downEvent, with its state.
    void pressEvent(int code, int pressState);
    // The oldest queued code and its press's state; 0 when none is queued.
    int getKey(int& pressState);

private:
    KeyboardDevice device_;
    int pressStates_[queueSize] = {};
};
