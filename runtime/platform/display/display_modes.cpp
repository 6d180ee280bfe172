#include "platform/display/display_modes.h"

#include "platform/display/x_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// A display whose refresh rate cannot be read is taken to run at this rate.
constexpr int defaultRefreshRate = 60;

constexpr int offeredDepths[] = {16, 24, 32};

// SDL names no format for some X screens (ten bits a channel, a colour map): there the
// X server tells how it stores the screen's pixels.
int bitsPerPixelOf(Uint32 pixelFormat) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (pixelFormat == SDL_PIXELFORMAT_UNKNOWN && driver && std::strcmp(driver, "x11") == 0)
        return xDefaultScreenBitsPerPixel();
    int bits = 0;
    Uint32 red, green, blue, alpha;
    if (!SDL_PixelFormatEnumToMasks(pixelFormat, &bits, &red, &green, &blue, &alpha)) return 32;
    return bits;
}

int depthOf(Uint32 pixelFormat) {
    const int bits = bitsPerPixelOf(pixelFormat);
    if (bits <= 16) return 16;
    return bits <= 24 ? 24 : 32;
}

} // namespace

DesktopDisplay desktopDisplay() {
    DesktopDisplay desktop;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        // A screen that cannot be asked is taken for the smallest the engine offers.
        mode.w = 640;
        mode.h = 480;
        mode.format = SDL_PIXELFORMAT_RGB888;
    }
    desktop.width = mode.w;
    desktop.height = mode.h;
    desktop.format = displayFormat(depthOf(mode.format));
    desktop.refreshRate = mode.refresh_rate > 0 ? mode.refresh_rate : defaultRefreshRate;
    return desktop;
}

std::string displayName() {
    const char* name = SDL_GetDisplayName(0);
    if (name && *name) return name;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "display";
}

std::vector<DisplayMode> displayModes(const DesktopDisplay& desktop) {
    std::vector<std::pair<int, int>> sizes = {{640, 480}, {800, 600}, {1024, 768}};
    if (std::find(sizes.begin(), sizes.end(), std::make_pair(desktop.width, desktop.height)) ==
        sizes.end())
        sizes.emplace_back(desktop.width, desktop.height);
    std::sort(sizes.begin(), sizes.end());
    std::vector<DisplayMode> modes;
    for (const auto& [width, height] : sizes)
        for (int depth : offeredDepths) modes.push_back({width, height, depth});
    return modes;
}

SurfaceFormat displayFormat(int depth) {
    switch (depth) {
    case 16: return surface_formats::r5g6b5;
    case 24: return surface_formats::r8g8b8;
    default: return surface_formats::x8r8g8b8;
    }
}
