#include "scene3d/terrain/terrain_commands.h"

#include "core/boundary/command_arguments.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/terrain/terrain.h"
#include "scene3d/world/command_frame.h"

#include <algorithm>

namespace {

// n for a grid size of 2^n that the engine takes, -1 for any other. Sizes above 2^12
// would need more error tree than a 32-bit process can spare, and from 2^14 the node
// numbers overflow.
int shiftOfSize(int gridSize) {
    for (int shift = 0; shift <= TerrainRep::maxShift; ++shift)
        if (gridSize == 1 << shift) return shift;
    return -1;
}

int checkedShift(int gridSize) {
    const int shift = shiftOfSize(gridSize);
    if (shift < 0) raiseRuntimeError("Illegal terrain size");
    return shift;
}

Terrain* terrainOf(int handle) {
    Model* model = entityOf(handle)->getModel();
    if (debugFlag() && !model) raiseRuntimeError("Entity is not a model");
    Terrain* terrain = model ? model->getTerrain() : nullptr;
    if (debugFlag() && !terrain) raiseRuntimeError("Entity is not a terrain");
    return terrain;
}

// The point of the terrain above or below the world point, in the world.
Vector pointOnTerrain(int handle, float x, float y, float z) {
    Terrain* terrain = terrainOf(handle);
    const Transform& world = terrain->getWorldTform();
    Vector p = world.inverse().transformPoint({x, y, z});
    p.y = terrain->interpolatedHeight(p.x, p.z);
    return world.transformPoint(p);
}

// The heights of a loaded image: the largest colour channel of each pixel, the top row
// at the far edge (z = size - 1).
void readHeights(gxCanvas* image, Terrain* terrain) {
    const int size = terrain->getSize();
    image->lock();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t argb = image->getPixelFast(x, y);
            const int channel = std::max({(argb >> 16) & 255, (argb >> 8) & 255, argb & 255});
            // Half a step up, so that the stored byte is exactly the channel's.
            terrain->modify(x, size - 1 - y, (channel + 0.5f) / 255, false);
        }
    }
    image->unlock();
}

} // namespace

int CreateTerrain(int gridSize, int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    return placeNewEntity(new Terrain(checkedShift(gridSize)), parent);
}

int LoadTerrain(RuntimeString* file, int parentHandle) {
    const std::string name = take(file);
    Entity* parent = parentForNewEntity(parentHandle);
    gxCanvas* image = gx_graphics ? gx_graphics->loadCanvas(name, canvasSystemArgb) : nullptr;
    if (!image) raiseRuntimeError("Unable to load heightmap image");
    const int width = image->getWidth(), height = image->getHeight();
    const int shift = shiftOfSize(width);
    if (width != height || shift < 0) {
        gx_graphics->freeCanvas(image);
        raiseRuntimeError(width != height ? "Terrain must be square" : "Illegal terrain size");
    }
    Terrain* terrain = new Terrain(shift);
    readHeights(image, terrain);
    gx_graphics->freeCanvas(image);
    return placeNewEntity(terrain, parent);
}

void TerrainDetail(int terrain, int detail, int morph) {
    terrainOf(terrain)->setDetail(detail, morph != 0);
}

void TerrainShading(int terrain, int enable) { terrainOf(terrain)->setShading(enable != 0); }

float TerrainX(int terrain, float x, float y, float z) {
    return pointOnTerrain(terrain, x, y, z).x;
}

float TerrainY(int terrain, float x, float y, float z) {
    return pointOnTerrain(terrain, x, y, z).y;
}

float TerrainZ(int terrain, float x, float y, float z) {
    return pointOnTerrain(terrain, x, y, z).z;
}

int TerrainSize(int terrain) { return terrainOf(terrain)->getSize(); }

float TerrainHeight(int terrain, int x, int z) { return terrainOf(terrain)->getHeight(x, z); }

void ModifyTerrain(int terrain, int x, int z, float height, int realtime) {
    terrainOf(terrain)->modify(x, z, height, realtime != 0);
}
