#pragma once

// The commands of the world update and collision: the rules, the step, each object's
// collision shape and type, and the records of the last step's hits, counted from 1.
// Handlers of the 3D command table.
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
