#include "scene3d/device/gl_device_adapter.h"

#include "platform/gl3d/gl_device.h"

GlDeviceAdapter::GlDeviceAdapter(std::unique_ptr<GlDevice> device) : device(std::move(device)) {}

GlDeviceAdapter::~GlDeviceAdapter() = default;

bool GlDeviceAdapter::readCaps(DeviceCaps& caps) {
    caps = device->caps();
    return true;
}

void GlDeviceAdapter::beginScene() { device->beginScene(); }
void GlDeviceAdapter::endScene() { device->endScene(); }

void GlDeviceAdapter::setRenderState(DeviceRenderState state, uint32_t value) {
    device->setRenderState(state, value);
}

void GlDeviceAdapter::setStageState(int stage, DeviceStageState state, uint32_t value) {
    device->setStageState(stage, state, value);
}

void GlDeviceAdapter::setTexture(int stage, PixelSurface* texture) {
    device->setTexture(stage, texture);
}

void GlDeviceAdapter::setTransform(DeviceTransform which, const DeviceMatrix& matrix) {
    device->setTransform(which, matrix);
}

void GlDeviceAdapter::setViewport(const DeviceViewport& viewport) { device->setViewport(viewport); }

void GlDeviceAdapter::setMaterial(const DeviceMaterial& material) { device->setMaterial(material); }

void GlDeviceAdapter::setLight(int index, const DeviceLight& light) {
    device->setLight(index, light);
}

void GlDeviceAdapter::enableLight(int index, bool on) { device->enableLight(index, on); }

void GlDeviceAdapter::clear(unsigned flags, uint32_t argb, float z) {
    device->clear(flags, argb, z);
}

void GlDeviceAdapter::drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                                  const uint16_t* indices, int indexCount) {
    device->drawIndexed(vertices, firstVertex, vertexCount, indices, indexCount);
}
