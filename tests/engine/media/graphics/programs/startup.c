#include "program_log.h"

/* The state a program finds before it opens a mode of its own, and EndGraphics, which
   leaves the start-up mode as it is. */
void __MAIN(void) {
    const int front = FrontBuffer();
    logValue("width", GraphicsWidth());
    logValue("height", GraphicsHeight());
    logValue("depth", GraphicsDepth());
    logValue("current is front", GraphicsBuffer() == front);
    logValue("front is back", front == BackBuffer());
    logValue("red", ColorRed());
    logValue("green", ColorGreen());
    logValue("blue", ColorBlue());
    Cls();
    logValue("cleared", ReadPixel(0, 0, 0));
    logValue("font height", FontHeight() > 0);
    logValue("memory", TotalVidMem() > AvailVidMem() && AvailVidMem() > 0);
    EndGraphics();
    logValue("same front after EndGraphics", FrontBuffer() == front);
    logValue("width", GraphicsWidth());
}
