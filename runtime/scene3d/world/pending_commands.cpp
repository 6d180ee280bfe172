#include "scene3d/world/pending_commands.h"

// Animation.
void Animate(int, int, float, int, float) {}
void SetAnimTime(int, float, int) {}
void SetAnimKey(int, int, int, int, int) {}
int AddAnimSeq(int, int) { return 0; }
int ExtractAnimSeq(int, int, int, int) { return 0; }
int LoadAnimSeq(int, RuntimeString* file) {
    delete file;
    return 0;
}
int AnimSeq(int) { return 0; }
float AnimTime(int) { return 0; }
int AnimLength(int) { return 0; }
int Animating(int) { return 0; }

// World update and collision.
void ClearCollisions() {}
void Collisions(int, int, int, int) {}
void UpdateWorld(float) {}
void CaptureWorld() {}
void EntityType(int, int, int) {}
void EntityRadius(int, float, float) {}
void EntityBox(int, float, float, float, float, float, float) {}
int EntityCollided(int, int) { return 0; }
int CountCollisions(int) { return 0; }
float CollisionX(int, int) { return 0; }
float CollisionY(int, int) { return 0; }
float CollisionZ(int, int) { return 0; }
float CollisionNX(int, int) { return 0; }
float CollisionNY(int, int) { return 0; }
float CollisionNZ(int, int) { return 0; }
float CollisionTime(int, int) { return 0; }
int CollisionEntity(int, int) { return 0; }
int CollisionSurface(int, int) { return 0; }
int CollisionTriangle(int, int) { return 0; }

// Picking and visibility.
void EntityPickMode(int, int, int) {}
int LinePick(float, float, float, float, float, float, float) { return 0; }
int EntityPick(int, float) { return 0; }
int CameraPick(int, float, float) { return 0; }
int EntityVisible(int, int) { return 0; }

// Sprites.
int LoadSprite(RuntimeString* file, int, int) {
    delete file;
    return 0;
}

// Planes.
int CreatePlane(int, int) { return 0; }

// MD2 models.
int LoadMD2(RuntimeString* file, int) {
    delete file;
    return 0;
}
void AnimateMD2(int, int, float, int, int, float) {}
float MD2AnimTime(int) { return 0; }
int MD2AnimLength(int) { return 0; }
int MD2Animating(int) { return 0; }

// Meshes: the model's own brush.

// Terrains.
int CreateTerrain(int, int) { return 0; }
int LoadTerrain(RuntimeString* heightmap_file, int) {
    delete heightmap_file;
    return 0;
}
void TerrainDetail(int, int, int) {}
void TerrainShading(int, int) {}
float TerrainX(int, float, float, float) { return 0; }
float TerrainY(int, float, float, float) { return 0; }
float TerrainZ(int, float, float, float) { return 0; }
int TerrainSize(int) { return 0; }
float TerrainHeight(int, int, int) { return 0; }
void ModifyTerrain(int, int, int, float, int) {}

// Model loading.
void LoaderMatrix(RuntimeString* file_ext, float, float, float, float, float, float, float, float,
                  float) {
    delete file_ext;
}
int LoadMesh(RuntimeString* file, int) {
    delete file;
    return 0;
}
int LoadAnimMesh(RuntimeString* file, int) {
    delete file;
    return 0;
}

// BSP levels.
int LoadBSP(RuntimeString* file, float, int) {
    delete file;
    return 0;
}
void BSPAmbientLight(int, float, float, float) {}
void BSPLighting(int, int) {}
