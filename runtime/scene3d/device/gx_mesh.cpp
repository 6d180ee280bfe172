/*
 * Keeps a mesh's vertices and 16-bit triangle indices in two in-memory arrays sized once in the
 * constructor. lock only hands out a pointer into the vertex array, and setVertex writes through
 * that pointer. render clears the lock, checks the range and passes both arrays to the device's
 * indexed draw. The lock state is just that pointer, so locking again or unlocking never copies
 * anything.
 */
#include "scene3d/device/gx_mesh.h"

#include "scene3d/device/device3d.h"

#include <cstddef>

gxMesh::gxMesh(Device3D* device, int maxVerts, int maxTris)
    : device_(device), maxVerts_(maxVerts), maxTris_(maxTris), vertices_(maxVerts),
      indices_(static_cast<size_t>(maxTris) * 3) {}

// The vertices stay in memory: nothing is lost over a lock, with or without discarding.
DeviceVertex* gxMesh::lock(bool) {
    // A second lock returns the pointer already held.
    if (!locked_) locked_ = vertices_.data();
    return locked_;
}

void gxMesh::unlock() { locked_ = nullptr; }

void gxMesh::setVertex(int index, const float position[3], const float normal[3], float u0,
                       float v0, float u1, float v1) {
    // locked_ is null until lock is called, so setVertex needs a lock first.
    locked_[index] = {position[0], position[1], position[2], normal[0], normal[1], normal[2],
                      0xFFFFFFFF,  u0,          v0,          u1,        v1};
}

void gxMesh::setTriangle(int index, int v0, int v1, int v2) {
    // Values are cut to 16 bits, so only vertex numbers below 65536 keep their value.
    uint16_t* triangle = &indices_[static_cast<size_t>(index) * 3];
    triangle[0] = static_cast<uint16_t>(v0);
    triangle[1] = static_cast<uint16_t>(v1);
    triangle[2] = static_cast<uint16_t>(v2);
}

void gxMesh::render(int firstVert, int vertCount, int firstTri, int triCount) {
    unlock();
    // The checks are written as subtractions so that a large start plus count cannot overflow. For
    // example, with maxVerts 100, firstVert 90 and vertCount 20, 90 > 80 rejects the draw.
    if (firstVert < 0 || vertCount < 0 || firstVert > maxVerts_ - vertCount || firstTri < 0 ||
        triCount < 0 || firstTri > maxTris_ - triCount)
        return;
    device_->drawIndexed(vertices_.data(), firstVert, vertCount,
                         indices_.data() + static_cast<size_t>(firstTri) * 3, triCount * 3);
}
