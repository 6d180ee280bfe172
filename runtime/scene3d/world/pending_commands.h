#pragma once

#include "core/strings/runtime_string.h"

// The commands of the 3D module whose subsystems are not built yet. Until its subsystem
// lands each handler raises no error and does nothing: it consumes its strings and gives
// 0, 0.0 or an empty string. A subsystem that lands takes its handlers out of here; the
// command table names them wherever they are defined.

// Sprites.
int LoadSprite(RuntimeString* file, int texture_flags, int parent);

// Planes.
int CreatePlane(int segments, int parent);

// MD2 models.
int LoadMD2(RuntimeString* file, int parent);
void AnimateMD2(int md2, int mode, float speed, int first_frame, int last_frame, float transition);
float MD2AnimTime(int md2);
int MD2AnimLength(int md2);
int MD2Animating(int md2);

// Terrains.
int CreateTerrain(int grid_size, int parent);
int LoadTerrain(RuntimeString* heightmap_file, int parent);
void TerrainDetail(int terrain, int detail_level, int morph);
void TerrainShading(int terrain, int enable);
float TerrainX(int terrain, float world_x, float world_y, float world_z);
float TerrainY(int terrain, float world_x, float world_y, float world_z);
float TerrainZ(int terrain, float world_x, float world_y, float world_z);
int TerrainSize(int terrain);
float TerrainHeight(int terrain, int terrain_x, int terrain_z);
void ModifyTerrain(int terrain, int terrain_x, int terrain_z, float height, int realtime);

// Model loading.
void LoaderMatrix(RuntimeString* file_ext, float xx, float xy, float xz, float yx, float yy,
                  float yz, float zx, float zy, float zz);
int LoadMesh(RuntimeString* file, int parent);
int LoadAnimMesh(RuntimeString* file, int parent);
