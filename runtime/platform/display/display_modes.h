#pragma once

#include "platform/surface/surface_format.h"

#include <string>
#include <vector>

// A display mode that full-screen graphics can take: the size of its surfaces and their
// bits per pixel.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int depth = 0;
};

// The desktop as the display shows it: its size, its pixel layout and its refresh rate.
struct DesktopDisplay {
    int width = 0;
    int height = 0;
    SurfaceFormat format;
    int refreshRate = 0;
};

// The desktop now. Needs the window system started (a RuntimeWindow exists). Its
// format is the one of the three depths (16, 24, 32) nearest to the bits per pixel that
// the desktop stores: 32 for ten bits a channel, 16 for a colour map of 8 bits.
DesktopDisplay desktopDisplay();

// The display's name as the window system gives it.
std::string displayName();

// The modes that full screen offers: 640 x 480, 800 x 600, 1024 x 768 and the desktop's
// own size, each at 16, 24 and 32 bits, ordered by size and then depth. Full screen
// stretches any of them over the whole desktop.
std::vector<DisplayMode> displayModes(const DesktopDisplay& desktop);

// The pixel layout of full-screen surfaces of a depth (16, 24 or 32).
SurfaceFormat displayFormat(int depth);
