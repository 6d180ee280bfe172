#include "media/input/gx_joystick.h"

#include "platform/window/millisecond_clock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int gamepadType = 1;
constexpr int joystickType = 2;

// The platform state's axis behind each of the device's axes 0 to 7.
constexpr int stateAxisOf[] = {0, 1, 2, 6, 7, 3, 4, 5};

constexpr int hatAxis = 8;
constexpr float hatCentred = -1.0f;

} // namespace

gxJoystick::gxJoystick(gxInput* input, std::unique_ptr<JoystickDevice> device)
    : gxDirectInputDevice(input), device_(std::move(device)),
      type_(device_->gamepad() ? gamepadType : joystickType) {
    for (int k = 0; k < JoystickState::axisCount; ++k) {
        int minimum = 0, maximum = 0;
        const bool known = device_->axisRange(k, minimum, maximum);
        minimum_[k] = known ? minimum : 0;
        range_[k] = known ? maximum - minimum : 65535;
    }
}

void gxJoystick::update() {
    const int now = systemMilliseconds();
    if (unsigned(now) - unsigned(lastPoll_) < unsigned(pollInterval)) return;
    if (!device_->poll()) {
        acquired = false;
        pumpMessages();
        acquired = device_->acquire();
        if (!device_->poll()) {
            letGo();
            return;
        }
    }
    lastPoll_ = now;
    JoystickState state;
    if (!device_->readState(state)) return;
    for (int axis = 0; axis < JoystickState::axisCount; ++axis) {
        const int k = stateAxisOf[axis];
        axes[axis] = float(state.axes[k] - minimum_[k]) / float(range_[k]) * 2.0f - 1.0f;
    }
    const bool centred = (state.hat & 0xFFFF) == 0xFFFF;
    axes[hatAxis] = centred ? hatCentred : std::floor(float(state.hat) * 0.01f + 0.5f);
    for (int button = 1; button < JoystickState::buttonCount; ++button)
        setDownState(button, state.buttons[button - 1]);
}

// Letting a button go counts no press, so a button held as the joystick went counts
// again only when it is down as the joystick comes back. Done at every poll while it is
// gone: a reset of the input in between would leave the hat reading 0, straight up.
void gxJoystick::letGo() {
    std::fill(axes, axes + hatAxis, 0.0f);
    axes[hatAxis] = hatCentred;
    for (int button = 1; button < JoystickState::buttonCount; ++button) setDownState(button, false);
}
