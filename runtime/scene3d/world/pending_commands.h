#pragma once

#include "core/strings/runtime_string.h"

// The commands of the 3D module whose subsystems are not built yet. Until its subsystem lands each
// handler raises no error and does nothing: it consumes its strings and gives 0, 0.0 or
// an empty string. A subsystem that lands takes its handlers and steps out of here; the
// command table names them wherever they are defined.

// Animation.
void Animate(int entity, int mode, float speed, int sequence, float transition);
void SetAnimTime(int entity, float time, int anim_seq);
void SetAnimKey(int entity, int frame, int pos_key, int rot_key, int scale_key);
int AddAnimSeq(int entity, int length);
int ExtractAnimSeq(int entity, int first_frame, int last_frame, int anim_seq);
int LoadAnimSeq(int entity, RuntimeString* file);
int AnimSeq(int entity);
float AnimTime(int entity);
int AnimLength(int entity);
int Animating(int entity);

// World update and collision.
void ClearCollisions();
void Collisions(int source_type, int destination_type, int method, int response);
void UpdateWorld(float elapsed_time);
void CaptureWorld();
void EntityType(int entity, int collision_type, int recursive);
void EntityRadius(int entity, float x_radius, float y_radius);
void EntityBox(int entity, float x, float y, float z, float width, float height, float depth);
int EntityCollided(int entity, int type);
int CountCollisions(int entity);
float CollisionX(int entity, int collision_index);
float CollisionY(int entity, int collision_index);
float CollisionZ(int entity, int collision_index);
float CollisionNX(int entity, int collision_index);
float CollisionNY(int entity, int collision_index);
float CollisionNZ(int entity, int collision_index);
float CollisionTime(int entity, int collision_index);
int CollisionEntity(int entity, int collision_index);
int CollisionSurface(int entity, int collision_index);
int CollisionTriangle(int entity, int collision_index);

// Picking and visibility.
void EntityPickMode(int entity, int pick_geometry, int obscurer);
int LinePick(float x, float y, float z, float dx, float dy, float dz, float radius);
int EntityPick(int entity, float range);
int CameraPick(int camera, float viewport_x, float viewport_y);
int EntityVisible(int src_entity, int dest_entity);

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

// Meshes: the model's own brush.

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

// BSP levels.
int LoadBSP(RuntimeString* file, float gamma_adj, int parent);
void BSPAmbientLight(int bsp, float red, float green, float blue);
void BSPLighting(int bsp, int use_lightmaps);
