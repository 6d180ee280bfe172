#pragma once

#include "platform/gl3d/device_types.h"

class PixelSurface;

// The calls the scene layer makes of a 3D device. The scene is the only caller, and it
// calls only on a change of state; an implementation need not filter repeats. The GL
// back end draws; tests put a recording one in its place.
class Device3D {
public:
    virtual ~Device3D() = default;

    // False when the device cannot tell: the scene then assumes the least of it.
    virtual bool readCaps(DeviceCaps& caps) = 0;

    virtual void beginScene() = 0;
    virtual void endScene() = 0;

    virtual void setRenderState(DeviceRenderState state, uint32_t value) = 0;
    virtual void setStageState(int stage, DeviceStageState state, uint32_t value) = 0;
    // The root of a texture canvas's surface, or null for none.
    virtual void setTexture(int stage, PixelSurface* texture) = 0;
    virtual void setTransform(DeviceTransform which, const DeviceMatrix& matrix) = 0;
    virtual void setViewport(const DeviceViewport& viewport) = 0;
    virtual void setMaterial(const DeviceMaterial& material) = 0;
    virtual void setLight(int index, const DeviceLight& light) = 0;
    virtual void enableLight(int index, bool on) = 0;

    virtual void clear(unsigned flags, uint32_t argb, float z) = 0;
    // A triangle list; index values count from vertices[firstVertex].
    virtual void drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                             const uint16_t* indices, int indexCount) = 0;
};
