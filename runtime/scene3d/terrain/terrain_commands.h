/*
 * Declares the script commands that make terrains flat or from a square heightmap, set detail and
 * shading, map world points onto the surface, and read or change grid heights.
 */
#pragma once

#include "core/strings/runtime_string.h"

// The terrain commands of the 3D module.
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
