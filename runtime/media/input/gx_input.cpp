#include "media/input/gx_input.h"

void gxInput::wm_mouseMove(int x, int y) {
    mouse_.axes[0] = float(x);
    mouse_.axes[1] = float(y);
}

void gxInput::reset() {
    mouse_.reset();
    keyboard_.reset();
}
