#pragma once

#include "media/input/gx_device.h"

class gxInput;

// A device that reads its own input while acquired; unacquired, the window's messages
// feed it. The window has one event queue, so either way a query first pumps the
// window's messages: that is how the events reach the device. The pump's answer
// (whether the run must end) is left to the commands that wait.
class gxDirectInputDevice : public gxDevice {
public:
    explicit gxDirectInputDevice(gxInput* input) : input_(input) {}

    bool acquired = false;

protected:
    void pumpMessages();

    gxInput* input_;
};
