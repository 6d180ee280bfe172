/*
 * Wraps the platform's GL device as the Device3D that the scene draws through, and owns it for the
 * adapter's lifetime.
 */
#pragma once

#include "scene3d/device/device3d.h"

#include <memory>

// Only declared here, so including this header does not pull in the platform GL header. That is
// why the destructor is defined out of line.
class GlDevice;

// The scene's device over the platform's GL device.
class GlDeviceAdapter : public Device3D {
public:
    explicit GlDeviceAdapter(std::unique_ptr<GlDevice> device);
    ~GlDeviceAdapter() override;

    bool readCaps(DeviceCaps& caps) override;
    void beginScene() override;
    void endScene() override;
    void setRenderState(DeviceRenderState state, uint32_t value) override;
    void setStageState(int stage, DeviceStageState state, uint32_t value) override;
    void setTexture(int stage, PixelSurface* texture) override;
    void setTransform(DeviceTransform which, const DeviceMatrix& matrix) override;
    void setViewport(const DeviceViewport& viewport) override;
    void setMaterial(const DeviceMaterial& material) override;
    void setLight(int index, const DeviceLight& light) override;
    void enableLight(int index, bool on) override;
    void clear(unsigned flags, uint32_t argb, float z) override;
    void drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                     const uint16_t* indices, int indexCount) override;

private:
    std::unique_ptr<GlDevice> device_;
};
