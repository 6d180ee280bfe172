#pragma once

// The commands that pick the first object along a line and test the line of sight
// between two entities. The picked record is read by the Picked queries of the world
// commands. Handlers of the 3D command table.
void EntityPickMode(int entity, int pick_geometry, int obscurer);
int LinePick(float x, float y, float z, float dx, float dy, float dz, float radius);
int EntityPick(int entity, float range);
int CameraPick(int camera, float viewport_x, float viewport_y);
int EntityVisible(int src_entity, int dest_entity);
