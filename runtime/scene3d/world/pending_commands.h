#pragma once

#include "core/strings/runtime_string.h"

// The commands of the 3D module whose subsystems are not built yet. Until its subsystem
// lands each handler raises no error and does nothing: it consumes its strings and gives
// 0, 0.0 or an empty string. A subsystem that lands takes its handlers out of here; the
// command table names them wherever they are defined.

// Picking and visibility.
int CameraPick(int camera, float viewport_x, float viewport_y);

// Rendering.
void RenderWorld(float tween);

// Cameras.
int CreateCamera(int parent);
void CameraZoom(int camera, float zoom);
void CameraRange(int camera, float near, float far);
void CameraClsColor(int camera, float red, float green, float blue);
void CameraClsMode(int camera, int cls_color, int cls_zbuffer);
void CameraProjMode(int camera, int mode);
void CameraViewport(int camera, int x, int y, int width, int height);
void CameraFogColor(int camera, float red, float green, float blue);
void CameraFogRange(int camera, float near, float far);
void CameraFogMode(int camera, int mode);
void CameraProject(int camera, float x, float y, float z);
int EntityInView(int entity, int camera);

// Lights, mirrors, listeners and emitted sound.
int CreateLight(int type, int parent);
void LightColor(int light, float red, float green, float blue);
void LightRange(int light, float range);
void LightConeAngles(int light, float inner_angle, float outer_angle);
int CreateMirror(int parent);
int CreateListener(int parent, float rolloff_factor, float doppler_scale, float distance_scale);
int EmitSound(int sound, int entity);

// Sprites.
int CreateSprite(int parent);
int LoadSprite(RuntimeString* file, int texture_flags, int parent);
void RotateSprite(int sprite, float angle);
void ScaleSprite(int sprite, float x_scale, float y_scale);
void HandleSprite(int sprite, float x_handle, float y_handle);
void SpriteViewMode(int sprite, int view_mode);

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

// BSP levels.
int LoadBSP(RuntimeString* file, float gamma_adj, int parent);
void BSPAmbientLight(int bsp, float red, float green, float blue);
void BSPLighting(int bsp, int use_lightmaps);
