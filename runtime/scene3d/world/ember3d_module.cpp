#include "scene3d/world/ember3d.h"

#include "core/boundary/ex.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/device/scene_device.h"
#include "scene3d/loaders/model_loading.h"
#include "scene3d/materials/materials.h"
#include "scene3d/world/command_frame.h"
#include "scene3d/world/world.h"

namespace {

// After Graphics3D has opened its mode. The scene is checked always: without it nothing
// of the 3D engine can work.
void openWorld3D() {
    currentScene = gx_graphics->createScene();
    if (!currentScene) raiseRuntimeError("Unable to create 3D Scene");
    currentWorld = new World;
    listenerEntity = nullptr;
    projectedPoint = Vector();
    pickResult = Collision();
    resetTextureFilters();
    resetLoaderMatrices();
}

// The steps after the entities, brushes and textures have gone.
void freeWorldAndScene() {
    clearTextureFilters();
    delete currentWorld;
    currentWorld = nullptr;
    gx_graphics->freeScene(currentScene);
    currentScene = nullptr;
}

// Before every change of graphics mode: every handle the program holds goes.
void closeWorld3D() {
    clearLoaderMatrices();
    if (!currentScene) return;
    deleteRootEntities();
    clearBrushes();
    clearTextures();
    freeWorldAndScene();
}

} // namespace

bool ember3d_create() {
    currentScene = nullptr;
    currentWorld = nullptr;
    renderedTriangleCount = 0;
    pickResult = Collision();
    projectedPoint = tformedPoint = Vector();
    terrainStats[0] = terrainStats[1] = 0;
    installSceneDevice();
    graphicsModeHooks.openWorld3D = openWorld3D;
    graphicsModeHooks.closeWorld3D = closeWorld3D;
    return true;
}

bool ember3d_destroy() {
    graphicsModeHooks.openWorld3D = nullptr;
    graphicsModeHooks.closeWorld3D = nullptr;
    if (!currentScene) return true;
    dropAllEntities();
    clearBrushes();
    clearTextures();
    freeWorldAndScene();
    return true;
}
