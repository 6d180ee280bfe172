#include "platform/input/joystick_device.h"

#include <SDL.h>

namespace {

// Hat positions as hundredths of a degree clockwise from up.
unsigned hatDirection(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return JoystickState::hatCentred;
    }
}

} // namespace

JoystickDevice::JoystickDevice(SDL_Joystick* joystick, bool gamepad)
    : joystick_(joystick), gamepad_(gamepad) {}

JoystickDevice::~JoystickDevice() { SDL_JoystickClose(joystick_); }

// SDL numbers a joystick's axes in the state's order (x, y, z, the rotations, then
// the sliders) and reports every axis over the same range.
bool JoystickDevice::axisRange(int axis, int& minimum, int& maximum) const {
    if (axis < 0 || axis >= SDL_JoystickNumAxes(joystick_)) return false;
    minimum = SDL_JOYSTICK_AXIS_MIN;
    maximum = SDL_JOYSTICK_AXIS_MAX;
    return true;
}

bool JoystickDevice::acquire() const { return SDL_JoystickGetAttached(joystick_); }

bool JoystickDevice::poll() const {
    SDL_JoystickUpdate();
    return SDL_JoystickGetAttached(joystick_);
}

bool JoystickDevice::readState(JoystickState& state) const {
    if (!SDL_JoystickGetAttached(joystick_)) return false;
    state = JoystickState{};
    const int axes = SDL_min(SDL_JoystickNumAxes(joystick_), JoystickState::axisCount);
    for (int k = 0; k < axes; ++k) state.axes[k] = SDL_JoystickGetAxis(joystick_, k);
    if (SDL_JoystickNumHats(joystick_) > 0)
        state.hat = hatDirection(SDL_JoystickGetHat(joystick_, 0));
    const int buttons = SDL_min(SDL_JoystickNumButtons(joystick_), JoystickState::buttonCount);
    for (int k = 0; k < buttons; ++k) state.buttons[k] = SDL_JoystickGetButton(joystick_, k);
    return true;
}

JoystickSystem::JoystickSystem() : started_(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
    // The devices read their joysticks' state when they poll: events of their own would
    // only pile up in the window's queue.
    if (started_) SDL_JoystickEventState(SDL_IGNORE);
}

JoystickSystem::~JoystickSystem() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int JoystickSystem::count() const { return started_ ? SDL_NumJoysticks() : 0; }

std::unique_ptr<JoystickDevice> JoystickSystem::open(int index) const {
    if (!started_) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) return nullptr;
    return std::make_unique<JoystickDevice>(joystick, SDL_IsGameController(index));
}
