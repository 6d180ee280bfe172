#pragma once

#include "platform/gl3d/device_types.h"

#include <cstdint>
#include <vector>

class Device3D;

// A vertex buffer of fixed-layout 44-byte vertices and an array of 16-bit triangle
// indices, both in memory. Made and destroyed by the graphics object (with its scene's
// device); every drawable piece of geometry is written into one and drawn from it by
// the scene.
//
// Fill it as: lock, write vertices through the pointer (or setVertex) and triangles
// (setTriangle, or the index array directly), then draw; drawing unlocks.
class gxMesh {
public:
    gxMesh(Device3D* device, int maxVerts, int maxTris);
    gxMesh(const gxMesh&) = delete;
    gxMesh& operator=(const gxMesh&) = delete;

    // Returns the vertices. A discarding lock promises to rewrite every vertex it draws;
    // sprites lock without it to keep the others in a shared buffer. Locking a locked
    // mesh changes nothing.
    DeviceVertex* lock(bool discard);
    void unlock();
    // The pointer of the lock, null while unlocked.
    DeviceVertex* getLockedVerts() const { return locked_; }

    // Writes one vertex through the lock, opaque white.
    void setVertex(int index, const float position[3], const float normal[3], float u0, float v0,
                   float u1, float v1);
    void setTriangle(int index, int v0, int v1, int v2);
    uint16_t* getIndices() { return indices_.data(); }

    int getMaxVerts() const { return maxVerts_; }
    int getMaxTris() const { return maxTris_; }

    // Draws triangles firstTri.. whose index values count from firstVert; vertCount is
    // how many vertices from there they use. A range outside the mesh draws nothing.
    void render(int firstVert, int vertCount, int firstTri, int triCount);

private:
    Device3D* device_;
    int maxVerts_;
    int maxTris_;
    std::vector<DeviceVertex> vertices_;
    std::vector<uint16_t> indices_;
    DeviceVertex* locked_ = nullptr;
};
