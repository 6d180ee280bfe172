#pragma once

#include "media/input/gx_device.h"

// The input object: the keyboard and the mouse, fed by the runtime window's keyboard
// and mouse messages.
class gxInput {
public:
    void wm_keyDown(int code) { keyboard_.downEvent(code); }
    void wm_keyUp(int code) { keyboard_.upEvent(code); }
    void wm_mouseDown(int button) { mouse_.downEvent(button); }
    void wm_mouseUp(int button) { mouse_.upEvent(button); }
    void wm_mouseMove(int x, int y);
    void wm_mouseWheel(int delta) { mouse_.axes[2] += float(delta); }

    void reset();
    // Devices that read their own state are not there: acquiring fails, so the window's
    // messages keep feeding the devices.
    bool acquire() { return false; }
    void unacquire() {}

    gxDevice* getKeyboard() { return &keyboard_; }
    gxDevice* getMouse() { return &mouse_; }

private:
    gxDevice keyboard_;
    gxDevice mouse_;
};
