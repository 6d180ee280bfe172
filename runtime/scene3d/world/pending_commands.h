#pragma once

#include "core/strings/runtime_string.h"

// The commands of the 3D module whose subsystems are not built yet. Until its subsystem lands each
// handler raises no error and does nothing: it consumes its strings and gives 0, 0.0 or
// an empty string. A subsystem that lands takes its handlers and steps out of here; the
// command table names them wherever they are defined.

// Materials of models: brushes, colours, textures, blending, auto-fade.
void PaintEntity(int entity, int brush);
void EntityColor(int entity, float red, float green, float blue);
void EntityAlpha(int entity, float alpha);
void EntityShininess(int entity, float shininess);
void EntityTexture(int entity, int texture, int frame, int index);
void EntityBlend(int entity, int blend);
void EntityFX(int entity, int fx);
void EntityAutoFade(int entity, float near, float far);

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

// Meshes and surfaces.
int CreateMesh(int parent);
int CreateCube(int parent);
int CreateSphere(int segments, int parent);
int CreateCylinder(int segments, int solid, int parent);
int CreateCone(int segments, int solid, int parent);
int CopyMesh(int mesh, int parent);
void ScaleMesh(int mesh, float x_scale, float y_scale, float z_scale);
void RotateMesh(int mesh, float pitch, float yaw, float roll);
void PositionMesh(int mesh, float x, float y, float z);
void FitMesh(int mesh, float x, float y, float z, float width, float height, float depth,
             int uniform);
void FlipMesh(int mesh);
void PaintMesh(int mesh, int brush);
void AddMesh(int source_mesh, int dest_mesh);
void UpdateNormals(int mesh);
void LightMesh(int mesh, float red, float green, float blue, float range, float x, float y,
               float z);
float MeshWidth(int mesh);
float MeshHeight(int mesh);
float MeshDepth(int mesh);
int MeshesIntersect(int mesh_a, int mesh_b);
int CountSurfaces(int mesh);
int GetSurface(int mesh, int surface_index);
int FindSurface(int mesh, int brush);
int CreateSurface(int mesh, int brush);
int GetEntityBrush(int entity);
int GetSurfaceBrush(int surface);
void ClearSurface(int surface, int clear_vertices, int clear_triangles);
void PaintSurface(int surface, int brush);
int AddVertex(int surface, float x, float y, float z, float u, float v, float w);
int AddTriangle(int surface, int v0, int v1, int v2);
void VertexCoords(int surface, int index, float x, float y, float z);
void VertexNormal(int surface, int index, float nx, float ny, float nz);
void VertexColor(int surface, int index, float red, float green, float blue, float alpha);
void VertexTexCoords(int surface, int index, float u, float v, float w, int coord_set);
int CountVertices(int surface);
int CountTriangles(int surface);
float VertexX(int surface, int index);
float VertexY(int surface, int index);
float VertexZ(int surface, int index);
float VertexNX(int surface, int index);
float VertexNY(int surface, int index);
float VertexNZ(int surface, int index);
float VertexRed(int surface, int index);
float VertexGreen(int surface, int index);
float VertexBlue(int surface, int index);
float VertexAlpha(int surface, int index);
float VertexU(int surface, int index, int coord_set);
float VertexV(int surface, int index, int coord_set);
float VertexW(int surface, int index, int coord_set);
int TriangleVertex(int surface, int index, int vertex);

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
