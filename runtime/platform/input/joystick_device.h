#pragma once

#include <memory>
#include <string>
#include <vector>

struct _SDL_Joystick;
class JoystickSystem;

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

// An open joystick or gamepad, one port of its system. A joystick unplugged and plugged
// in again is a new joystick to SDL; the port takes it back when it acquires.
class JoystickDevice {
public:
    JoystickDevice(JoystickSystem& system, _SDL_Joystick* joystick, bool gamepad);
    ~JoystickDevice();
    JoystickDevice(const JoystickDevice&) = delete;
    JoystickDevice& operator=(const JoystickDevice&) = delete;

    // Whether it is a gamepad (a device with a game controller's layout).
    bool gamepad() const { return gamepad_; }
    // The reported range of an axis of the state; false when the joystick lacks it.
    bool axisRange(int axis, int& minimum, int& maximum) const;
    // Whether there is a joystick to read. When its own is gone, it takes an attached one
    // of the same kind (SDL's GUID) that no other port of its system holds: the same pad
    // plugged in again, or one of the same make and model. Until then, false.
    bool acquire();
    // Brings every joystick's state up to date; false when this one is gone.
    bool poll() const;
    // False when the joystick is gone.
    bool readState(JoystickState& state) const;

private:
    // Whether a device of its system holds the joystick that SDL knows by that instance.
    bool heldByAPort(int instance) const;

    JoystickSystem& system_;
    _SDL_Joystick* joystick_;
    bool gamepad_;
    // The kind of joystick the port was made with: SDL's GUID, as text.
    std::string guid_;
};

// The system's joystick support, up for as long as the object lives. It lists the
// joysticks attached when asked, by index from 0. It outlives the devices it opens.
class JoystickSystem {
public:
    JoystickSystem();
    ~JoystickSystem();
    JoystickSystem(const JoystickSystem&) = delete;
    JoystickSystem& operator=(const JoystickSystem&) = delete;

    // 0 when joysticks cannot be had at all.
    int count() const;
    // Null when the joystick cannot be opened.
    std::unique_ptr<JoystickDevice> open(int index);

private:
    friend class JoystickDevice;

    bool started_;
    // The devices open now, each registered by itself.
    std::vector<const JoystickDevice*> devices_;
};
