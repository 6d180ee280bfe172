/*
 * Converts pointer coordinates between the window's client area and a graphics buffer stretched
 * over it by rescaling each axis, and clamps points into the buffer.
 */
#include "media/window/pointer_scaling.h"

#include <algorithm>
#include <cstdint>

namespace {

// The 64-bit product cannot overflow int; e.g. x 400, client 800, buffer 640 gives 400*640/800 =
// 320.
int rescale(int value, int to, int from) { return from ? int(int64_t(value) * to / from) : value; }

} // namespace

void clientToGraphics(int& x, int& y, Extent client, Extent graphics) {
    x = rescale(x, graphics.width, client.width);
    y = rescale(y, graphics.height, client.height);
}

void graphicsToClient(int& x, int& y, Extent client, Extent graphics) {
    x = rescale(x, client.width, graphics.width);
    y = rescale(y, client.height, graphics.height);
}

void clampToGraphics(int& x, int& y, Extent graphics) {
    x = std::clamp(x, 0, std::max(0, graphics.width - 1));
    y = std::clamp(y, 0, std::max(0, graphics.height - 1));
}
