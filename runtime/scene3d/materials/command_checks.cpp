/*
 * Raises a runtime error when the debug flag is set and no graphics object with a 3D scene exists.
 */
#include "scene3d/materials/command_checks.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

void check3DMode() {
    if (debugFlag() && !(gx_graphics && gx_graphics->getScene()))
        raiseRuntimeError("3D Graphics mode not set");
}
