#pragma once

// The movement and transform commands: placing, moving, turning, scaling and aiming
// entities, reading back where they are, and carrying points, directions and normals
// between the spaces of two entities. Angles are in degrees. Handlers of the 3D command
// table.
void PositionEntity(int entity, float x, float y, float z, int global);
void TranslateEntity(int entity, float x, float y, float z, int global);
void MoveEntity(int entity, float x, float y, float z);
void ScaleEntity(int entity, float x, float y, float z, int global);
void RotateEntity(int entity, float pitch, float yaw, float roll, int global);
void TurnEntity(int entity, float pitch, float yaw, float roll, int global);
void PointEntity(int entity, int target, float roll);
void AlignToVector(int entity, float x, float y, float z, int axis, float rate);
void ResetEntity(int entity);
float EntityX(int entity, int global);
float EntityY(int entity, int global);
float EntityZ(int entity, int global);
float EntityPitch(int entity, int global);
float EntityYaw(int entity, int global);
float EntityRoll(int entity, int global);
float GetMatElement(int entity, int row, int column);
float EntityDistance(int source, int destination);
float VectorYaw(float x, float y, float z);
float VectorPitch(float x, float y, float z);
float DeltaYaw(int source, int destination);
float DeltaPitch(int source, int destination);
void TFormPoint(float x, float y, float z, int source, int destination);
void TFormVector(float x, float y, float z, int source, int destination);
void TFormNormal(float x, float y, float z, int source, int destination);
float TFormedX();
float TFormedY();
float TFormedZ();
