#pragma once

#include <X11/Xlib.h>

// What an X server tells of its screens. The functions without a display ask the default
// screen of the display that DISPLAY names, on a connection of their own.

// The bits per pixel in which the server stores pixels of a depth; 0 where it has no
// format for the depth.
int xBitsPerPixel(Display* display, int depth);

// The bits per pixel of the default screen's own depth; 0 where no display answers.
int xDefaultScreenBitsPerPixel();

// The default screen's own visual (id 0 where no display answers): whether it is true or
// direct colour (else it maps pixels through a colour map), and the entries of its colour
// maps (of each channel's, for true and direct colour).
struct XScreenVisual {
    unsigned long id = 0;
    bool trueOrDirectColour = false;
    int mapEntries = 0;
};
XScreenVisual xDefaultScreenVisual();
