#pragma once

#include "media/input/gx_direct_input_device.h"
#include "platform/input/joystick_device.h"

#include <memory>

// A joystick or gamepad: axes 0 to 7 from -1 to 1 (x, y, z, the two sliders, then the
// x, y and z rotations), axis 8 the first hat's direction in whole degrees (-1 when
// centred), buttons 1 to 31. It reads its state itself, at most every pollInterval
// milliseconds however often it is asked. While its joystick is gone, it reads as let
// go (buttons up, axes 0, the hat centred), and each poll tries to take it back.
class gxJoystick : public gxDirectInputDevice {
public:
    static constexpr int pollInterval = 3;

    // 1 for a gamepad, 2 for any other joystick.
    gxJoystick(gxInput* input, std::unique_ptr<JoystickDevice> device);

    int type() const { return type_; }
    void update() override;

private:
    void letGo();

    std::unique_ptr<JoystickDevice> device_;
    int type_;
    int lastPoll_ = 0;
    // By axis of the platform's state; an axis the joystick lacks reads over 0 to 65535.
    int minimum_[JoystickState::axisCount];
    int range_[JoystickState::axisCount];
};
