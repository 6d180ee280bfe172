#pragma once

class gxMesh;

// The one vertex buffer all sprites share: each living sprite owns a slot of 4 vertices
// (4s to 4s + 3) and 2 triangles (2s and 2s + 1) that it rewrites whenever it is drawn.
// The buffer grows in steps of 256 slots, made anew with nothing copied, and is freed when
// the last sprite goes.
namespace spriteMesh {

// The last slot of the free list (the most recently freed, or the highest new one);
// grows the buffer when none is free.
int takeSlot();
void releaseSlot(int slot);
// Null while no sprite exists.
gxMesh* mesh();
// How many slots the buffer has room for.
int slotCount();

} // namespace spriteMesh
