#pragma once

#include "media/input/gx_direct_input_device.h"
#include "platform/input/keyboard_device.h"

// The keyboard. Acquired, it takes the key events that the platform's keyboard kept. Each
// queued press keeps the layout group that it chose beyond the locked one (see
// characterOfKey), for its character.
class gxKeyboard : public gxDirectInputDevice {
public:
    using gxDevice::getKey;
    using gxDirectInputDevice::gxDirectInputDevice;

    bool acquire();
    void unacquire();
    void update() override;

    // A press, as downEvent, with its layout group.
    void pressEvent(int code, int pressGroup);
    // The oldest queued code and its press's layout group; 0 when none is queued.
    int getKey(int& pressGroup);

private:
    KeyboardDevice device_;
    int pressGroups_[queueSize] = {};
};
