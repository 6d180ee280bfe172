/*
 * Installs the hooks through which the engine's 3D modes create and delete their scene and meshes,
 * so that they draw on a NullDevice, and keeps the run's choice between that device and the GL
 * one.
 */
#include "null_device.h"

#include "media/canvas/texture_caps.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/scene_device_hooks.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/device/gx_scene.h"

#include <memory>

void useNullDevice() {
    sceneDeviceHooks = SceneDeviceHooks{
        [](gxGraphics* graphics) {
            // Offers two 32-bit formats and 24 depth bits with default texture caps, and hands the
            // scene a NullDevice through a unique_ptr.
            graphics->useDeviceFormats({surface_formats::x8r8g8b8, surface_formats::a8r8g8b8}, 24,
                                       TextureCaps{});
            return new gxScene(graphics, graphics->getBackCanvas(), std::make_unique<NullDevice>());
        },
        [](gxScene* scene) { delete scene; },
        [](gxScene* scene, int maxVerts, int maxTris) {
            return new gxMesh(scene->getDevice(), maxVerts, maxTris);
        },
        [](gxMesh* mesh) { delete mesh; }};
}

namespace {

// Stays Null until chooseDevice is called.
RunDevice chosenDevice = RunDevice::Null;

} // namespace

void chooseDevice(RunDevice device) { chosenDevice = device; }

RunDevice deviceChosen() { return chosenDevice; }

void useChosenDevice() {
    // The 3D module has installed the GL device as the run started.
    if (chosenDevice == RunDevice::Null) useNullDevice();
}
