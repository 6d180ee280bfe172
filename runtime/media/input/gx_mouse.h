#pragma once

#include "media/input/gx_direct_input_device.h"
#include "platform/input/mouse_device.h"

// The mouse: axis 0 x, axis 1 y (both within the graphics mode), axis 2 the wheel in
// 120ths of a notch; buttons 1 left, 2 right, 3 middle. Acquired, it moves by the
// platform mouse's movement.
class gxMouse : public gxDirectInputDevice {
public:
    using gxDirectInputDevice::gxDirectInputDevice;

    bool acquire();
    void unacquire();
    void update() override;

private:
    MouseDevice device_;
};
