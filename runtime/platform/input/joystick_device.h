#pragma once

#include <memory>

struct _SDL_Joystick;

// A joystick's state in the layout the engine reads: eight axes (x, y, z, x rotation,
// y rotation, z rotation, two sliders; 0 where the joystick lacks one), the first hat's
// direction in hundredths of a degree clockwise from up (hatCentred when it is
// centred or missing), and the buttons.
struct JoystickState {
    static constexpr int axisCount = 8;
    static constexpr int buttonCount = 32;
    static constexpr unsigned hatCentred = 0xFFFFFFFF;

    int axes[axisCount] = {};
    unsigned hat = hatCentred;
    bool buttons[buttonCount] = {};
};

// An open joystick or gamepad.
class JoystickDevice {
public:
    explicit JoystickDevice(_SDL_Joystick* joystick, bool gamepad);
    ~JoystickDevice();
    JoystickDevice(const JoystickDevice&) = delete;
    JoystickDevice& operator=(const JoystickDevice&) = delete;

    // Whether it is a gamepad (a device with a game controller's layout).
    bool gamepad() const { return gamepad_; }
    // The reported range of an axis of the state; false when the joystick lacks it.
    bool axisRange(int axis, int& minimum, int& maximum) const;
    // Whether the joystick is still there to be read.
    bool acquire() const;
    // Brings every joystick's state up to date; false when this one is gone.
    bool poll() const;
    // False when the joystick is gone.
    bool readState(JoystickState& state) const;

private:
    _SDL_Joystick* joystick_;
    bool gamepad_;
};

// The system's joystick support, up for as long as the object lives. It lists the
// joysticks attached when asked, by index from 0.
class JoystickSystem {
public:
    JoystickSystem();
    ~JoystickSystem();
    JoystickSystem(const JoystickSystem&) = delete;
    JoystickSystem& operator=(const JoystickSystem&) = delete;

    // 0 when joysticks cannot be had at all.
    int count() const;
    // Null when the joystick cannot be opened.
    std::unique_ptr<JoystickDevice> open(int index) const;

private:
    bool started_;
};
