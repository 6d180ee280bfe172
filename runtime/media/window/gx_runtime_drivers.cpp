/*
 * Answers the driver and mode queries from drivers_. The constructor fills drivers_ with the one
 * primary display driver. Out-of-range numbers leave the outputs cleared.
 */
#include "media/window/gx_runtime.h"

namespace {

// A negative index fails the first test, so -1 never reaches the size_t comparison.
bool validIndex(int index, size_t count) { return index >= 0 && size_t(index) < count; }

} // namespace

int gxRuntime::countGfxDrivers() const { return int(drivers_.size()); }

void gxRuntime::gfxDriverInfo(int driver, std::string& name, bool& has3D) const {
    name.clear();
    has3D = false;
    if (!validIndex(driver, drivers_.size())) return;
    name = drivers_[driver].name;
    // A driver counts as 3D when its render mask has any depth bit set.
    has3D = drivers_[driver].renderDepths != 0;
}

int gxRuntime::countGfxModes(int driver) const {
    return validIndex(driver, drivers_.size()) ? int(drivers_[driver].modes.size()) : 0;
}

void gxRuntime::gfxModeInfo(int driver, int mode, int& width, int& height, int& depth,
                            bool& has3D) const {
    width = height = depth = 0;
    has3D = false;
    if (!validIndex(driver, drivers_.size())) return;
    const GfxDriver& d = drivers_[driver];
    if (!validIndex(mode, d.modes.size())) return;
    width = d.modes[mode].width;
    height = d.modes[mode].height;
    depth = d.modes[mode].depth;
    // With the primary driver, a 24-bit mode reports no 3D, since its mask holds only 16 and 32.
    has3D = d.renders3D(depth);
}

// front() relies on the constructor always putting exactly one driver in drivers_.
bool gxRuntime::windowed3D() const { return drivers_.front().renders3D(desktop_.format.depth); }
