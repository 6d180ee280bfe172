#pragma once

struct Extent {
    int width = 0;
    int height = 0;
};

// A point of the window's client area on a graphics buffer stretched over that area:
// each axis scaled by buffer size over client size (integer division; an axis whose
// client size is 0 is left as it is, there being nothing to scale by).
void clientToGraphics(int& x, int& y, Extent client, Extent graphics);

// The reverse, for placing the pointer: buffer coordinates in the client area.
void graphicsToClient(int& x, int& y, Extent client, Extent graphics);

// Keeps a point inside the buffer: 0 to width - 1 and 0 to height - 1.
void clampToGraphics(int& x, int& y, Extent graphics);
