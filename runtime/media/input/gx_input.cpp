/*
 * Builds the input object and routes the window's events and the commands' queries to its
 * keyboard, mouse and joysticks. Joysticks are opened once, at construction, and only those that
 * open are kept, so numJoysticks counts them and the joystick getters check n against that count.
 * A key code becomes a character through the navigation-key table first, then through the keyboard
 * layout.
 */
#include "media/input/gx_input.h"

#include "media/window/gx_runtime.h"
#include "platform/input/keyboard_layout.h"

namespace {

// Navigation keys type control codes of their own.
struct NavigationKey {
    int code;
    int character;
};

constexpr NavigationKey navigationKeys[] = {
    {199, 1},  // Home
    {207, 2},  // End
    {210, 3},  // Insert
    {211, 4},  // Delete
    {201, 5},  // Page Up
    {209, 6},  // Page Down
    {200, 28}, // Up
    {208, 29}, // Down
    {205, 30}, // Right
    {203, 31}, // Left
};

} // namespace

gxInput::gxInput(gxRuntime* runtime) : runtime_(runtime), keyboard_(this), mouse_(this) {
    for (int k = 0; k < joystickSystem_.count(); ++k) {
        // A joystick that the system lists but that fails to open is skipped, so the remaining
        // ones shift down to fill its port number.
        if (std::unique_ptr<JoystickDevice> device = joystickSystem_.open(k))
            joysticks_.push_back(std::make_unique<gxJoystick>(this, std::move(device)));
    }
}

gxInput::~gxInput() = default;

void gxInput::wm_mouseMove(int x, int y) {
    mouse_.axes[0] = float(x);
    mouse_.axes[1] = float(y);
}

void gxInput::reset() {
    mouse_.reset();
    keyboard_.reset();
    for (const std::unique_ptr<gxJoystick>& joystick : joysticks_) joystick->reset();
}

bool gxInput::acquire() {
    // Both devices are tried before either is released, so that a partial success can be undone.
    // The one that succeeded alone is let go again.
    const bool mouse = mouse_.acquire();
    const bool keyboard = keyboard_.acquire();
    if (mouse && !keyboard) mouse_.unacquire();
    if (keyboard && !mouse) keyboard_.unacquire();
    return mouse && keyboard;
}

void gxInput::unacquire() {
    keyboard_.unacquire();
    mouse_.unacquire();
}

void gxInput::moveMouse(int x, int y) {
    // The mouse's own axes are set first, so they hold the new position at once.
    wm_mouseMove(x, y);
    runtime_->moveMouse(x, y);
}

gxDevice* gxInput::getJoystick(int n) {
    return n >= 0 && n < numJoysticks() ? joysticks_[n].get() : nullptr;
}

int gxInput::getJoystickType(int n) {
    return n >= 0 && n < numJoysticks() ? joysticks_[n]->type() : 0;
}

// Other keys type what the keyboard layout gives them in the state of their press.
int gxInput::toAscii(int code, int pressState) {
    for (const NavigationKey& key : navigationKeys)
        if (key.code == code) return key.character;
    return characterOfKey(code, pressState);
}
