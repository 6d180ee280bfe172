#include "media/window/gfx_driver.h"

#include "platform/display/display_modes.h"

#include <algorithm>

bool GfxDriver::hasMode(int width, int height, int depth) const {
    return std::any_of(modes.begin(), modes.end(), [&](const GfxMode& mode) {
        return mode.width == width && mode.height == height && mode.depth == depth;
    });
}

// Without a depth, 3D takes the deepest the 3D device renders, and 2D the first of 16,
// 24 and 32 that the driver offers: every depth here blits, fills, keys colours and
// takes surfaces wider than the display alike, so the shallowest scores best.
int GfxDriver::fullScreenDepth(int width, int height, int depth, bool threeD) const {
    if (depth) return hasMode(width, height, depth) ? depth : 0;
    if (threeD) {
        for (int deepest : {32, 24, 16})
            if (renders3D(deepest)) return hasMode(width, height, deepest) ? deepest : 0;
        return 0;
    }
    for (int shallowest : {16, 24, 32})
        if (hasMode(width, height, shallowest)) return shallowest;
    return 0;
}

// The 3D device draws into 32-bit and 16-bit surfaces only: it has no 24-bit format.
GfxDriver primaryDisplayDriver(const DesktopDisplay& desktop) {
    GfxDriver driver;
    driver.name = displayName();
    for (const DisplayMode& mode : displayModes(desktop))
        driver.modes.push_back({mode.width, mode.height, mode.depth});
    driver.renderDepths = renderDepthBit(16) | renderDepthBit(32);
    return driver;
}
