/*
 * Hands out sprite mesh slots from a free list of slot numbers, with count the number of slots the
 * buffer holds.
 */
#include "scene3d/sprites/sprite_mesh.h"

#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

#include <vector>

namespace {

constexpr int slotStep = 256;

gxMesh* sharedMesh = nullptr;
int count = 0;
std::vector<int> freeSlots;

} // namespace

namespace spriteMesh {

int takeSlot() {
    if (freeSlots.empty()) {
        if (sharedMesh) gx_graphics->freeMesh(sharedMesh);
        // New slots are pushed in ascending order, so the highest is taken first: the first call
        // makes slots 0 to 255 and returns 255.
        for (int slot = count; slot < count + slotStep; ++slot) freeSlots.push_back(slot);
        count += slotStep;
        sharedMesh = gx_graphics->createMesh(4 * count, 2 * count, 0);
    }
    const int slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
}

void releaseSlot(int slot) {
    freeSlots.push_back(slot);
    if (static_cast<int>(freeSlots.size()) < count) return;
    gx_graphics->freeMesh(sharedMesh);
    sharedMesh = nullptr;
    freeSlots.clear();
    count = 0;
}

gxMesh* mesh() { return sharedMesh; }

int slotCount() { return count; }

} // namespace spriteMesh
