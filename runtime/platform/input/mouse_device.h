#pragma once

// What the mouse did since it was last read: movement in window pixels, the wheel in
// 120ths of a notch (positive away from the user), and the buttons held now (0 left,
// 1 right, 2 middle).
struct MouseState {
    int moveX = 0;
    int moveY = 0;
    int wheel = 0;
    bool buttons[3] = {};
};

// The mouse read as a device of its own. Acquiring it puts the pointer in relative mode
// (hidden and held by the window, where the video driver can); from then on it counts
// the movement, wheel and buttons that the window's pump receives. Every object stands
// for the one mouse: they share its acquisition and its counts.
class MouseDevice {
public:
    MouseDevice() = default;
    ~MouseDevice();
    MouseDevice(const MouseDevice&) = delete;
    MouseDevice& operator=(const MouseDevice&) = delete;

    // False when the pointer cannot be put in relative mode; the mouse then stays as it
    // was. Acquiring an acquired mouse keeps its counts.
    bool acquire();
    // Gives the pointer back and stops counting.
    void unacquire();
    bool acquired() const;

    // The state since the last read; false (and nothing read) when not acquired.
    bool readState(MouseState& state);
};
