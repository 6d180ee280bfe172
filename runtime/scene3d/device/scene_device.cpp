/*
 * Supplies the four hooks through which the graphics object opens and closes a GL scene and makes
 * and destroys its meshes. openScene picks a depth buffer for the back canvas's surface, creates
 * the device, tells the graphics object the device's texture formats and largest texture size,
 * then hands the device to the new scene inside an adapter.
 */
#include "scene3d/device/scene_device.h"

#include "media/canvas/canvas.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/scene_device_hooks.h"
#include "media/graphics/texture_formats.h"
#include "platform/gl3d/gl_device.h"
#include "scene3d/device/gl_device_adapter.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/device/gx_scene.h"

#include <new>

namespace {

gxScene* openScene(gxGraphics* graphics) {
    gxCanvas* back = graphics->getBackCanvas();
    PixelSurface& surface = *back->getSurface();
    const int depthBits =
        chooseDepthBufferDepth(GlDevice::depthBufferDepths(), surface.format().depth);
    // None of the device's depth buffers suits the surface format, so no scene is opened.
    if (!depthBits) return nullptr;
    std::unique_ptr<GlDevice> device = GlDevice::create(surface, depthBits);
    if (!device) return nullptr;
    TextureCaps textureCaps;
    textureCaps.maxWidth = device->caps().maxTextureWidth;
    textureCaps.maxHeight = device->caps().maxTextureHeight;
    graphics->useDeviceFormats(GlDevice::textureFormats(), depthBits, textureCaps);
    return new gxScene(graphics, back, std::make_unique<GlDeviceAdapter>(std::move(device)));
}

void closeScene(gxScene* scene) { delete scene; }

// Running out of memory gives a null mesh instead of an exception leaving the hook.
gxMesh* makeMesh(gxScene* scene, int maxVerts, int maxTris) {
    try {
        return new gxMesh(scene->getDevice(), maxVerts, maxTris);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void destroyMesh(gxMesh* mesh) { delete mesh; }

} // namespace

void installSceneDevice() {
    sceneDeviceHooks = SceneDeviceHooks{openScene, closeScene, makeMesh, destroyMesh};
}
