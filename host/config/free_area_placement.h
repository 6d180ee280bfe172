#pragma once

class QWidget;

// Keeps a window that takes the size of its screen's free area within that area, frame
// included. The window asks for the area's top-left corner; the frame, which the window
// manager puts round the window only once it is shown, may still reach past the area (a
// placement of the manager's own, a frame larger than the room left for it): once the frame
// is there, the window is moved, and made smaller where it must, into the area, once.
void placeWithinFreeArea(QWidget* window);
