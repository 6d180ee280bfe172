#pragma once

#include "platform/window/visual_pixels.h"

#include <X11/Xlib.h>

// Gives the layout a cube of colours in the colour map, of as many levels a side as its
// entries have room for: each colour a shared cell of the map, or where the map has no
// cell left for it, the cell of the nearest colour that the map holds.
void allocateColourCube(Display* display, Colormap map, int mapEntries, VisualLayout& layout);
