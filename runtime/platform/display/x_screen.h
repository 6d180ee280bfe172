#pragma once

// What the X server on the display that DISPLAY names tells of its default screen, asked
// on a connection of its own.

// The default screen's own visual (id 0 where no display answers): whether it is true or
// direct colour (else it maps pixels through a colour map), and the entries of its colour
// maps (of each channel's, for true and direct colour).
struct XScreenVisual {
    unsigned long id = 0;
    bool trueOrDirectColour = false;
    int mapEntries = 0;
};
XScreenVisual xDefaultScreenVisual();
