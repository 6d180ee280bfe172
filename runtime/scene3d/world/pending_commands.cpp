#include "scene3d/world/pending_commands.h"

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
