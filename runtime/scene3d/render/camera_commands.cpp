/*
 * Provides the script commands for cameras. A handle is resolved to its entity and taken as a
 * Camera; a debug check rejects other entities. Colour arguments arrive as 0..255 and are stored
 * as 0..1. CameraProject maps a world point to viewport pixels and leaves the result in
 * projectedPoint. EntityInView tests a model's mesh bounds, or otherwise the entity's position,
 * against the camera's frustum in camera space.
 */
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "scene3d/entities/model.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/render/camera.h"
#include "scene3d/render/render_commands.h"
#include "scene3d/world/command_frame.h"

namespace {

// Colour arguments are 0 to 255.
constexpr float byteScale = 0.003921569f;

Camera* cameraOf(int handle) {
    Camera* camera = entityOf(handle)->getCamera();
    if (debugFlag() && !camera) raiseRuntimeError("Entity is not a camera");
    return camera;
}

// Both use the world Transforms as they stand, not the tweened ones of the last frame.
Vector inCameraSpace(Camera* camera, const Vector& point) {
    // The inverse of the camera's world transform carries world points into camera space.
    return camera->getWorldTform().inverse().transformPoint(point);
}

} // namespace

// A new camera starts with the canvas's current viewport.
int CreateCamera(int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    Camera* camera = new Camera;
    int x, y, width, height;
    gx_canvas->getViewport(&x, &y, &width, &height);
    camera->setViewport(x, y, width, height);
    return placeNewEntity(camera, parent);
}

void CameraZoom(int camera, float zoom) { cameraOf(camera)->setZoom(zoom); }

void CameraRange(int camera, float nearZ, float farZ) { cameraOf(camera)->setRange(nearZ, farZ); }

void CameraClsColor(int camera, float red, float green, float blue) {
    // 255 becomes 1 and 128 about 0.502.
    cameraOf(camera)->setClsColor(red * byteScale, green * byteScale, blue * byteScale);
}

void CameraClsMode(int camera, int clsColor, int clsZBuffer) {
    cameraOf(camera)->setClsMode(clsColor != 0, clsZBuffer != 0);
}

void CameraProjMode(int camera, int mode) { cameraOf(camera)->setProjMode(mode); }

void CameraViewport(int camera, int x, int y, int width, int height) {
    cameraOf(camera)->setViewport(x, y, width, height);
}

void CameraFogColor(int camera, float red, float green, float blue) {
    cameraOf(camera)->setFogColor(red * byteScale, green * byteScale, blue * byteScale);
}

void CameraFogRange(int camera, float nearZ, float farZ) {
    cameraOf(camera)->setFogRange(nearZ, farZ);
}

void CameraFogMode(int camera, int mode) { cameraOf(camera)->setFogMode(mode); }

// In pixels from the viewport's top left corner; the z reported is the near value.
void CameraProject(int cameraHandle, float x, float y, float z) {
    Camera* camera = cameraOf(cameraHandle);
    const Vector local = inCameraSpace(camera, {x, y, z});
    int left, top, width, height;
    camera->getViewport(&left, &top, &width, &height);
    const float frustumWidth = camera->getFrustumWidth();
    const float frustumHeight = camera->getFrustumHeight();
    if (camera->getProjMode() == 2) {
        // x maps -width/2..width/2 onto 0..width pixels, and y is flipped because pixel rows grow
        // downward. With width 640, frustum width 2 and local x 0.5, the result is 480.
        projectedPoint = {(local.x / frustumWidth + 0.5f) * width,
                          (0.5f - local.y / frustumHeight) * height, camera->getNear()};
    } else if (local.z > 0 && local.z <= camera->getFar()) {
        const float scale = camera->getNear() / local.z;
        projectedPoint = {(scale * local.x / frustumWidth + 0.5f) * width,
                          (0.5f - scale * local.y / frustumHeight) * height, camera->getNear()};
    } else {
        // Points behind the camera or beyond the far plane report (0, 0, 0).
        projectedPoint = {0, 0, 0};
    }
}

int EntityInView(int entityHandle, int cameraHandle) {
    Entity* entity = entityOf(entityHandle);
    Camera* camera = cameraOf(cameraHandle);
    if (Model* model = entity->getModel()) {
        if (Mesh* mesh = model->getMesh()) {
            const Box& bounds = mesh->getBounds();
            // Maps mesh space straight into camera space, so the eight box corners are culled
            // where the frustum lives.
            const Transform toCamera = camera->getWorldTform().inverse() * mesh->getWorldTform();
            Vector corners[8];
            for (int corner = 0; corner < 8; ++corner)
                corners[corner] = toCamera.transformPoint(bounds.corner(corner));
            return camera->getFrustum().cull(corners, 8);
        }
    }
    // An entity without a model mesh is tested as a single point.
    const Vector position = inCameraSpace(camera, entity->getWorldPosition());
    return camera->getFrustum().cull(&position, 1);
}
