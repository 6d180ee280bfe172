#pragma once

#include <memory>

class PixelSurface;
class gxCanvas;
class gxRuntime;

// What the runtime window object needs of the graphics object of an open mode: its
// buffers to present, its size, its vertical blank, and saving its canvases around a
// suspension. The graphics object (media/graphics) implements it; the window object
// never names that class.
class PresentedGraphics {
public:
    virtual ~PresentedGraphics() = default;

    virtual gxCanvas* getFrontCanvas() const = 0;
    virtual gxCanvas* getBackCanvas() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // Waits for the start of the display's next vertical blank.
    virtual void vwait() = 0;
    // Saves every canvas before a suspension and puts them back after it.
    virtual void backup() = 0;
    virtual void restore() = 0;
};

// Makes the graphics object of a mode as it opens, over the mode's front and back
// buffers (one surface as both in a window).
using GraphicsMaker = PresentedGraphics* (*)(gxRuntime* runtime,
                                             std::shared_ptr<PixelSurface> front,
                                             std::shared_ptr<PixelSurface> back, bool threeD);
