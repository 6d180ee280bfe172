/*
 * Switches through scaled, windowed, full-screen, 24-bit, 3D and default modes. After each switch,
 * and again after EndGraphics, it logs the size and depth the mode reports and whether the current
 * buffer is the front or the back.
 */
#include "program_log.h"

/* A label the test looks at the window on, then what the mode reports. */
static void report(const char* label) {
    logText(label);
    logValue("width", GraphicsWidth());
    logValue("height", GraphicsHeight());
    logValue("depth", GraphicsDepth());
    logValue("on front", GraphicsBuffer() == FrontBuffer());
    logValue("on back", GraphicsBuffer() == BackBuffer());
}

void __MAIN(void) {
    Graphics(640, 480, 0, 3);
    report("scaled");
    Graphics(640, 480, 0, 2);
    report("windowed");
    Graphics(800, 600, 0, 1);
    report("full screen");
    Graphics(800, 600, 24, 1);
    report("full screen 24");
    Graphics3D(640, 480, 0, 1);
    report("full screen 3d");
    Graphics3D(640, 480, 0, 0);
    report("default 3d");
    Graphics(320, 200, 0, 0);
    report("default");
    EndGraphics();
    report("ended");
}
