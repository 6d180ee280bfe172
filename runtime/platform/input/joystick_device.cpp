#include "platform/input/joystick_device.h"

#include <SDL.h>

#include <algorithm>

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

std::string guidText(SDL_JoystickGUID guid) {
    char text[33];
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

} // namespace

JoystickDevice::JoystickDevice(JoystickSystem& system, SDL_Joystick* joystick, bool gamepad)
    : system_(system), joystick_(joystick), gamepad_(gamepad),
      guid_(guidText(SDL_JoystickGetGUID(joystick))) {
    system_.devices_.push_back(this);
}

JoystickDevice::~JoystickDevice() {
    system_.devices_.erase(std::find(system_.devices_.begin(), system_.devices_.end(), this));
    SDL_JoystickClose(joystick_);
}

// SDL numbers a joystick's axes in the state's order (x, y, z, the rotations, then
// the sliders) and reports every axis over the same range.
bool JoystickDevice::axisRange(int axis, int& minimum, int& maximum) const {
    if (axis < 0 || axis >= SDL_JoystickNumAxes(joystick_)) return false;
    minimum = SDL_JOYSTICK_AXIS_MIN;
    maximum = SDL_JOYSTICK_AXIS_MAX;
    return true;
}

// SDL's GUID tells the bus, the make, the model, the version and (by a checksum) the
// name. Device paths are not compared: a pad that comes back may get another device node.
bool JoystickDevice::acquire() {
    if (SDL_JoystickGetAttached(joystick_)) return true;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (guidText(SDL_JoystickGetDeviceGUID(index)) != guid_) continue;
        if (heldByAPort(SDL_JoystickGetDeviceInstanceID(index))) continue;
        SDL_Joystick* again = SDL_JoystickOpen(index);
        if (!again) continue;
        SDL_JoystickClose(joystick_);
        joystick_ = again;
        return true;
    }
    return false;
}

// SDL never gives an instance number twice, so the number of a joystick that is gone
// matches nothing attached.
bool JoystickDevice::heldByAPort(int instance) const {
    const std::vector<const JoystickDevice*>& ports = system_.devices_;
    return std::any_of(ports.begin(), ports.end(), [instance](const JoystickDevice* port) {
        return SDL_JoystickInstanceID(port->joystick_) == instance;
    });
}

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

std::unique_ptr<JoystickDevice> JoystickSystem::open(int index) {
    if (!started_) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) return nullptr;
    return std::make_unique<JoystickDevice>(*this, joystick, SDL_IsGameController(index));
}
