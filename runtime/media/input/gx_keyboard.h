#pragma once

#include "media/input/gx_direct_input_device.h"
#include "platform/input/keyboard_device.h"

// The keyboard. Acquired, it takes the key events that the platform's keyboard kept.
class gxKeyboard : public gxDirectInputDevice {
public:
    using gxDirectInputDevice::gxDirectInputDevice;

    bool acquire();
    void unacquire();
    void update() override;

private:
    KeyboardDevice device_;
};
