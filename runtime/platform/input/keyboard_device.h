#pragma once

// A key going down or up, by the engine's key code (the set-1 scan code, plus 128 for
// an extended key), with the state that a press's character follows (see
// key_press_state.h).
struct KeyEvent {
    int code = 0;
    bool down = false;
    int pressState = 0;
};

// The keyboard read as a device of its own. While acquired it keeps the key events that
// the window's pump receives, up to keyEventCapacity of them (later ones are lost until
// the kept ones are taken); auto-repeats and keys without a scan code are not kept.
// Every object stands for the one keyboard: they share its acquisition and its events.
class KeyboardDevice {
public:
    static constexpr int keyEventCapacity = 32;

    KeyboardDevice() = default;
    ~KeyboardDevice();
    KeyboardDevice(const KeyboardDevice&) = delete;
    KeyboardDevice& operator=(const KeyboardDevice&) = delete;

    // Starts keeping events; acquiring an acquired keyboard keeps what it has.
    bool acquire();
    // Stops keeping events and drops those kept.
    void unacquire();
    bool acquired() const;

    // Moves up to max kept events into events, oldest first; the number moved.
    int takeEvents(KeyEvent* events, int max);
};
