#pragma once

// The commands of the 3D world as a whole and the readers of the module's result
// records. Handlers of the 3D command table.
void ClearWorld(int entities, int brushes, int textures);
int TrisRendered();
float Stats3D(int type);
float PickedX();
float PickedY();
float PickedZ();
float PickedNX();
float PickedNY();
float PickedNZ();
float PickedTime();
int PickedEntity();
int PickedSurface();
int PickedTriangle();
float ProjectedX();
float ProjectedY();
float ProjectedZ();
