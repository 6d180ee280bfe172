#pragma once

#include "media/input/gx_joystick.h"
#include "media/input/gx_keyboard.h"
#include "media/input/gx_mouse.h"
#include "platform/input/joystick_device.h"

#include <memory>
#include <vector>

class gxRuntime;

// The input object: the keyboard, the mouse and every joystick attached when it was
// made (in the order the system lists them). The runtime window feeds the keyboard and
// mouse from its messages while they are not acquired; acquired (full screen with
// direct input in use), they read their own input.
class gxInput {
public:
    explicit gxInput(gxRuntime* runtime);
    ~gxInput();
    gxInput(const gxInput&) = delete;
    gxInput& operator=(const gxInput&) = delete;

    // pressState: the state that the press went down in (see key_press_state.h).
    void wm_keyDown(int code, int pressState) { keyboard_.pressEvent(code, pressState); }
    void wm_keyUp(int code) { keyboard_.upEvent(code); }
    void wm_mouseDown(int button) { mouse_.downEvent(button); }
    void wm_mouseUp(int button) { mouse_.upEvent(button); }
    void wm_mouseMove(int x, int y);
    void wm_mouseWheel(int delta) { mouse_.axes[2] += float(delta); }

    void reset();
    // Acquires the mouse, then the keyboard; both or neither stay acquired. True when
    // both are.
    bool acquire();
    void unacquire();
    // Places the mouse and the system pointer.
    void moveMouse(int x, int y);

    gxKeyboard* getKeyboard() { return &keyboard_; }
    gxDevice* getMouse() { return &mouse_; }
    // Joystick n counted from 0; null when there is none.
    gxDevice* getJoystick(int n);
    // 1 gamepad, 2 joystick, 0 when there is no joystick n.
    int getJoystickType(int n);
    int numJoysticks() const { return int(joysticks_.size()); }
    // The character that a key code types in the state that its press went down in (see
    // key_press_state.h): with the modifiers and in the layout group of then, whatever is
    // held now; 0 when none.
    int toAscii(int code, int pressState);

    gxRuntime* runtime() const { return runtime_; }

private:
    gxRuntime* runtime_;
    JoystickSystem joystickSystem_;
    gxKeyboard keyboard_;
    gxMouse mouse_;
    std::vector<std::unique_ptr<gxJoystick>> joysticks_;
};
