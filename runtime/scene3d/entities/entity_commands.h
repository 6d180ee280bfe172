#pragma once

#include "core/strings/runtime_string.h"

// The entity commands: pivots, copying and freeing, the hierarchy, visibility, names,
// classes and the order of models and cameras. Handlers of the 3D command table.
int CreatePivot(int parent);
int CopyEntity(int entity, int parent);
void FreeEntity(int entity);
void EntityParent(int entity, int parent, int global);
int CountChildren(int entity);
int GetChild(int entity, int index);
int FindChild(int entity, RuntimeString* name);
int GetParent(int entity);
void HideEntity(int entity);
void ShowEntity(int entity);
void NameEntity(int entity, RuntimeString* name);
RuntimeString* EntityName(int entity);
RuntimeString* EntityClass(int entity);
int GetEntityType(int entity);
void EntityOrder(int entity, int order);
