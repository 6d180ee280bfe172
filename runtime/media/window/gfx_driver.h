#pragma once

#include <string>
#include <vector>

struct DesktopDisplay;

// A display mode that a driver offers.
struct GfxMode {
    int width = 0;
    int height = 0;
    int depth = 0;
};

// The bit of a depth in a 3D device's render-depth mask (0 for depths it cannot know).
constexpr unsigned renderDepthBit(int depth) {
    return depth == 16 ? 0x400u : depth == 24 ? 0x200u : depth == 32 ? 0x100u : 0u;
}

// A display driver: its name, its display modes and the depths its 3D device renders
// (0 without a 3D device).
struct GfxDriver {
    std::string name;
    std::vector<GfxMode> modes;
    unsigned renderDepths = 0;

    bool hasMode(int width, int height, int depth) const;
    bool renders3D(int depth) const { return (renderDepths & renderDepthBit(depth)) != 0; }
    // The depth that full screen takes for a request (depth 0: the driver's choice); 0
    // when the driver has no such mode.
    int fullScreenDepth(int width, int height, int depth, bool threeD) const;
};

// The one driver there is: the display the window lives on.
GfxDriver primaryDisplayDriver(const DesktopDisplay& desktop);
