#include "scene3d/sprites/plane_commands.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "scene3d/sprites/plane.h"
#include "scene3d/world/command_frame.h"

// Without a debugger any segment count is taken; the plane holds it to what its mesh can
// index.
int CreatePlane(int segments, int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    if (debugFlag() && (segments <= 0 || segments > 20))
        raiseRuntimeError("Illegal number of segments");
    return placeNewEntity(new Plane(segments), parent);
}
