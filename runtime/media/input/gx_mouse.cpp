/*
 * Moves the mouse by the platform mouse's relative motion while it is acquired; otherwise the
 * window's messages set its axes.
 */
#include "media/input/gx_mouse.h"

#include "media/input/gx_input.h"
#include "media/window/gx_runtime.h"
#include "media/window/presented_graphics.h"

#include <algorithm>

bool gxMouse::acquire() { return acquired = device_.acquire(); }

void gxMouse::unacquire() {
    device_.unacquire();
    acquired = false;
}

void gxMouse::update() {
    pumpMessages();
    if (!acquired) return;
    MouseState state;
    if (!device_.readState(state)) return;
    // Motion applies only while graphics exist, because the position is clamped to their size. For
    // example, x 639 moved by 5 on a 640-wide mode stays at 639.
    if (const PresentedGraphics* graphics = input_->runtime()->graphics()) {
        const int x = int(axes[0] + float(state.moveX));
        const int y = int(axes[1] + float(state.moveY));
        axes[0] = float(std::clamp(x, 0, graphics->getWidth() - 1));
        axes[1] = float(std::clamp(y, 0, graphics->getHeight() - 1));
        axes[2] += float(state.wheel);
    }
    for (int button = 1; button <= 3; ++button) setDownState(button, state.buttons[button - 1]);
}
