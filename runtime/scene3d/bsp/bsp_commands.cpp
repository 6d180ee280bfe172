/*
 * Carries the BSP level commands: loading a level file into a new entity placed under a parent,
 * and setting a loaded level's ambient colour and lightmap use through its entity handle.
 */
#include "scene3d/bsp/bsp_commands.h"

#include "core/boundary/command_arguments.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/files/path_names.h"
#include "scene3d/bsp/bsp.h"
#include "scene3d/materials/texture_filters.h"
#include "scene3d/world/command_frame.h"

namespace {

// Resolves the handle through its model; only with the debug flag set does an entity that is not a
// BSP raise a runtime error.
BSP* bspOf(int handle) {
    Model* model = checkModel(entityOf(handle));
    BSP* bsp = model ? model->getBSP() : nullptr;
    if (debugFlag() && !bsp) raiseRuntimeError("Entity is not a BSP Model");
    return bsp;
}

} // namespace

// The level's textures are looked for in its own folder first.
int LoadBSP(RuntimeString* file, float gamma_adj, int parentHandle) {
    const std::string name = take(file);
    Entity* parent = parentForNewEntity(parentHandle);
    // The texture path is cleared straight after construction, so later loads do not search this
    // level's folder.
    setTexturePath(folderOfPath(name));
    BSP* bsp = new BSP(name, gamma_adj);
    setTexturePath("");
    // A level that failed to load is freed, and the command returns handle 0.
    if (!bsp->loaded()) {
        delete bsp;
        return 0;
    }
    return placeNewEntity(bsp, parent);
}

void BSPAmbientLight(int bsp, float red, float green, float blue) {
    // Channels arrive as 0 to 255 and are scaled to 0 to 1, so 255 becomes 1.
    bspOf(bsp)->setAmbient({red / 255, green / 255, blue / 255});
}

void BSPLighting(int bsp, int use_lightmaps) { bspOf(bsp)->setLighting(use_lightmaps != 0); }
