/*
 * Exposes graphics driver and mode enumeration, and the commands that change the display mode, to
 * the runtime. Queries read from gxRuntime::current(). CountGfxModes and CountGfxModes3D rebuild
 * the shared mode_list, which the GfxMode* queries index from 1. SetGfxDriver empties that list,
 * so modes must be counted again after a driver change before they are read. Graphics, Graphics3D
 * and EndGraphics close the current gxGraphics, open another and adopt one of its canvases.
 * gfx_modeset records whether the program set the mode itself.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/strings/runtime_string.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/window/gx_runtime.h"
#include "media/window/message_pump.h"

namespace {

gxRuntime* runtime() { return gxRuntime::current(); }

// Drivers are numbered from 1 in the commands.
void checkDriver(int driver) {
    // The range check runs only under the debug flag; otherwise the index is passed on as driver -
    // 1 unchecked.
    if (debugFlag() && (driver < 1 || driver > runtime()->countGfxDrivers()))
        raiseRuntimeError("Illegal graphics driver index");
}

// Entries of the mode list are numbered from 1. Without the debug flag an entry outside
// the list reads as zeros rather than from beyond it.
const ModeListEntry& modeEntry(int mode) {
    static const ModeListEntry none;
    // The && tests mode >= 1 before the size_t cast, so a negative mode is never cast. With three
    // entries, mode 4 is outside the list.
    const bool inList = mode >= 1 && size_t(mode) <= mode_list.size();
    if (debugFlag() && !inList) raiseRuntimeError("Illegal graphics mode index");
    // Mode 1 reads mode_list[0].
    return inList ? mode_list[mode - 1] : none;
}

// Every mode of the chosen driver, or only those its 3D device renders.
int fillModeList(bool only3D) {
    // The list is rebuilt on each call, so mode numbers always refer to the latest count.
    mode_list.clear();
    for (int i = 0; i < runtime()->countGfxModes(gfx_driver); ++i) {
        ModeListEntry entry;
        bool has3D = false;
        runtime()->gfxModeInfo(gfx_driver, i, entry.width, entry.height, entry.depth, has3D);
        entry.has3D = has3D;
        if (!only3D || has3D) mode_list.push_back(entry);
    }
    // The count is taken after filtering, so the 3D count covers only modes with 3D.
    return int(mode_list.size());
}

bool modeExists(int width, int height, int depth, bool only3D) {
    // Asks the driver directly and leaves mode_list untouched.
    for (int i = 0; i < runtime()->countGfxModes(gfx_driver); ++i) {
        int w = 0, h = 0, d = 0;
        bool has3D = false;
        runtime()->gfxModeInfo(gfx_driver, i, w, h, d, has3D);
        if (w == width && h == height && d == depth && (!only3D || has3D)) return true;
    }
    return false;
}

int CountGfxDrivers() { return runtime()->countGfxDrivers(); }

RuntimeString* GfxDriverName(int driver) {
    checkDriver(driver);
    std::string name;
    bool has3D = false;
    // Converts the 1-based driver number to the runtime's 0-based index; the 3D flag it reports is
    // not used here.
    runtime()->gfxDriverInfo(driver - 1, name, has3D);
    return new RuntimeString(name);
}

void SetGfxDriver(int driver) {
    checkDriver(driver);
    // Stores the 0-based index. The mode list is emptied because its entries came from the
    // previous driver.
    gfx_driver = driver - 1;
    mode_list.clear();
}

int CountGfxModes() { return fillModeList(false); }
int GfxModeWidth(int mode) { return modeEntry(mode).width; }
int GfxModeHeight(int mode) { return modeEntry(mode).height; }
int GfxModeDepth(int mode) { return modeEntry(mode).depth; }

int GfxModeExists(int width, int height, int depth) {
    return modeExists(width, height, depth, false);
}

int GfxDriver3D(int driver) {
    checkDriver(driver);
    std::string name;
    bool has3D = false;
    runtime()->gfxDriverInfo(driver - 1, name, has3D);
    return has3D;
}

int CountGfxModes3D() { return fillModeList(true); }

int GfxMode3DExists(int width, int height, int depth) {
    return modeExists(width, height, depth, true);
}

int GfxMode3D(int mode) { return modeEntry(mode).has3D; }
int Windowed3D() { return runtime()->windowed3D(); }
// 0 while no graphics object is open; the same holds for AvailVidMem.
int TotalVidMem() { return gx_graphics ? gx_graphics->getTotalVidmem() : 0; }
int AvailVidMem() { return gx_graphics ? gx_graphics->getAvailVidmem() : 0; }

// Mode 0 is windowed under a debugger (for 3D, where the desktop's depth allows it)
// and full screen otherwise; -1 for a mode that does not exist.
int modeFlags(int mode, bool threeD) {
    // Mode 1 is full screen (no flags), 2 windowed, 3 windowed and scaled, and any other number
    // gives -1. For example, Graphics3D in mode 0 under the debug flag, with windowed3D false,
    // gives 0, which is full screen.
    switch (mode) {
    case 0: {
        const bool windowed = debugFlag() && (!threeD || runtime()->windowed3D());
        return windowed ? graphicsWindowed : 0;
    }
    case 1: return 0;
    case 2: return graphicsWindowed;
    case 3: return graphicsWindowed | graphicsScaled;
    default: return -1;
    }
}

// The program's handles die with the old mode: its images and 3D world go first.
void switchMode(int width, int height, int depth, int flags) {
    // Images are released before the old graphics object closes, and gx_canvas is cleared so it
    // does not point at a canvas of the closed object.
    releaseImages();
    runtime()->closeGraphics(gx_graphics);
    gx_canvas = nullptr;
    gx_graphics = openGraphics(runtime(), width, height, depth, gfx_driver, flags);
    // Messages are pumped whether or not the open succeeded, before the result is checked.
    pump();
    if (!gx_graphics) raiseRuntimeError("Unable to set graphics mode");
}

void Graphics(int width, int height, int depth, int mode) {
    const int flags = modeFlags(mode, false);
    if (flags < 0) raiseRuntimeError("Illegal Graphics mode");
    switchMode(width, height, depth, flags);
    // Marks the mode as chosen by the program; EndGraphics and the text console test this flag.
    gfx_modeset = true;
    // 2D drawing starts on the front canvas; Graphics3D adopts the back canvas instead.
    adoptGraphics(gx_graphics->getFrontCanvas());
}

void Graphics3D(int width, int height, int depth, int mode) {
    const int flags = modeFlags(mode, true);
    if (flags < 0) raiseRuntimeError("Illegal Graphics3D mode");
    // The 3D flag is added to the mode's own flags.
    switchMode(width, height, depth, flags | graphics3D);
    gfx_modeset = true;
    adoptGraphics(gx_graphics->getBackCanvas());
    // The 3D world opens only when its hook is set.
    if (graphicsModeHooks.openWorld3D) graphicsModeHooks.openWorld3D();
}

void EndGraphics() {
    // Images are released even when the program never set a mode, before the early return.
    releaseImages();
    if (!gfx_modeset) return;
    runtime()->closeGraphics(gx_graphics);
    gx_canvas = nullptr;
    // Goes back to the start-up mode rather than to a mode the program chose.
    gx_graphics = openStartupMode();
    pump();
    if (!gx_graphics) raiseRuntimeError("Unable to set graphics mode");
    gfx_modeset = false;
    adoptGraphics(gx_graphics->getFrontCanvas());
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%CountGfxDrivers", routine<CountGfxDrivers>},
    {"$GfxDriverName%driver", routine<GfxDriverName>},
    {"SetGfxDriver%driver", routine<SetGfxDriver>},
    {"%CountGfxModes", routine<CountGfxModes>},
    {"%GfxModeWidth%mode", routine<GfxModeWidth>},
    {"%GfxModeHeight%mode", routine<GfxModeHeight>},
    {"%GfxModeDepth%mode", routine<GfxModeDepth>},
    {"%GfxModeExists%width%height%depth", routine<GfxModeExists>},
    {"%GfxDriver3D%driver", routine<GfxDriver3D>},
    {"%CountGfxModes3D", routine<CountGfxModes3D>},
    {"%GfxMode3DExists%width%height%depth", routine<GfxMode3DExists>},
    {"%GfxMode3D%mode", routine<GfxMode3D>},
    {"%Windowed3D", routine<Windowed3D>},
    {"%TotalVidMem", routine<TotalVidMem>},
    {"%AvailVidMem", routine<AvailVidMem>},
    {"Graphics%width%height%depth=0%mode=0", routine<Graphics>},
    {"Graphics3D%width%height%depth=0%mode=0", routine<Graphics3D>},
    {"EndGraphics", routine<EndGraphics>},
};

} // namespace

// Hands the whole table to the runtime in the order written.
void registerModeCommands(RegisterSymbol callback) { registerCommands(callback, commands); }
