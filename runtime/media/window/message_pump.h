#pragma once

#include "core/boundary/ex.h"
#include "media/window/gx_runtime.h"

// Pumps the window's messages, as commands that take time or wait do; the program ends
// silently once the run must end.
inline void pump() {
    if (!gxRuntime::current()->keepRunning()) throw ebEx{nullptr};
}
