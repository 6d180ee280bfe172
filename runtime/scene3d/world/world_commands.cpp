#include "scene3d/world/world_commands.h"

#include "core/boundary/object_handle.h"
#include "scene3d/collision/collision.h"
#include "scene3d/materials/materials.h"
#include "scene3d/world/command_frame.h"

// Each argument selects one step of closing the world, in this order; the scene, the
// world with its collision rules, the texture filters and the loader matrices stay.
void ClearWorld(int entities, int brushes, int textures) {
    if (entities) deleteRootEntities();
    if (brushes) clearBrushes();
    if (textures) clearTextures();
}

int TrisRendered() { return renderedTriangleCount; }

// 0: the triangles of the collider leaves that sweeps and picks reached since the last
// UpdateWorld began; 1 and 2: the terrain counts. Any other type names no entry: 0.
float Stats3D(int type) {
    switch (type) {
    case 0: return float(leafTrianglesReached());
    case 1: return terrainStats[0];
    case 2: return terrainStats[1];
    default: return 0;
    }
}

float PickedX() { return pickResult.point.x; }
float PickedY() { return pickResult.point.y; }
float PickedZ() { return pickResult.point.z; }
float PickedNX() { return pickResult.info.normal.x; }
float PickedNY() { return pickResult.info.normal.y; }
float PickedNZ() { return pickResult.info.normal.z; }
float PickedTime() { return pickResult.info.time; }
int PickedEntity() { return handleOf(pickResult.entity); }
int PickedSurface() { return handleOf(pickResult.info.surface); }
// Read without sign: "no triangle" is 65535.
int PickedTriangle() { return pickResult.info.triangle; }

float ProjectedX() { return projectedPoint.x; }
float ProjectedY() { return projectedPoint.y; }
float ProjectedZ() { return projectedPoint.z; }
