/*
 * Forwards each Device3D call to the owned GL device unchanged, with the same arguments and no
 * filtering of repeats. The scene calls only when a state changes, so it sets how often the device
 * is called.
 */
#include "scene3d/device/gl_device_adapter.h"

#include "platform/gl3d/gl_device.h"

// Takes sole ownership of the GL device. Every method dereferences device_ without a check, so a
// null device must not be passed.
GlDeviceAdapter::GlDeviceAdapter(std::unique_ptr<GlDevice> device) : device_(std::move(device)) {}

// Defined here, where GlDevice is a complete type, so that the unique_ptr can destroy it.
GlDeviceAdapter::~GlDeviceAdapter() = default;

// Always reports success, so the scene uses the GL device's caps as given and never falls back to
// assuming the least.
bool GlDeviceAdapter::readCaps(DeviceCaps& caps) {
    caps = device_->caps();
    return true;
}

void GlDeviceAdapter::beginScene() { device_->beginScene(); }
void GlDeviceAdapter::endScene() { device_->endScene(); }

void GlDeviceAdapter::setRenderState(DeviceRenderState state, uint32_t value) {
    device_->setRenderState(state, value);
}

void GlDeviceAdapter::setStageState(int stage, DeviceStageState state, uint32_t value) {
    device_->setStageState(stage, state, value);
}

void GlDeviceAdapter::setTexture(int stage, PixelSurface* texture) {
    device_->setTexture(stage, texture);
}

void GlDeviceAdapter::setTransform(DeviceTransform which, const DeviceMatrix& matrix) {
    device_->setTransform(which, matrix);
}

void GlDeviceAdapter::setViewport(const DeviceViewport& viewport) {
    device_->setViewport(viewport);
}

void GlDeviceAdapter::setMaterial(const DeviceMaterial& material) {
    device_->setMaterial(material);
}

void GlDeviceAdapter::setLight(int index, const DeviceLight& light) {
    device_->setLight(index, light);
}

void GlDeviceAdapter::enableLight(int index, bool on) { device_->enableLight(index, on); }

void GlDeviceAdapter::clear(unsigned flags, uint32_t argb, float z) {
    device_->clear(flags, argb, z);
}

void GlDeviceAdapter::drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                                  const uint16_t* indices, int indexCount) {
    device_->drawIndexed(vertices, firstVertex, vertexCount, indices, indexCount);
}
