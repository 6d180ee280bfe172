/*
 * Logs the graphics drivers, the 2D and 3D mode lists, and whether chosen sizes and depths exist.
 * Mode indices run from 1 up to and including the count, so a count of zero logs nothing. Last, it
 * reads mode 1's width after SetGfxDriver has emptied the list.
 */
#include "program_log.h"

static void logModeList(int count) {
    int mode;
    for (mode = 1; mode <= count; ++mode) {
        logValue("width", GfxModeWidth(mode));
        logValue("height", GfxModeHeight(mode));
        logValue("depth", GfxModeDepth(mode));
        logValue("3d", GfxMode3D(mode));
    }
}

/* The drivers and their modes, then a mode index of a list that SetGfxDriver emptied. */
void __MAIN(void) {
    logValue("drivers", CountGfxDrivers());
    DebugLog(GfxDriverName(1));
    logValue("driver 3d", GfxDriver3D(1));
    logValue("windowed 3d", Windowed3D());
    logValue("modes", CountGfxModes());
    logModeList(CountGfxModes());
    logValue("640x480x16", GfxModeExists(640, 480, 16));
    logValue("641x480x16", GfxModeExists(641, 480, 16));
    logValue("640x480x8", GfxModeExists(640, 480, 8));
    logValue("3d modes", CountGfxModes3D());
    logModeList(CountGfxModes3D());
    logValue("3d 640x480x24", GfxMode3DExists(640, 480, 24));
    logValue("3d 640x480x32", GfxMode3DExists(640, 480, 32));
    SetGfxDriver(1);
    logValue("after SetGfxDriver", GfxModeWidth(1));
}
