#include "scene3d/world/picking_commands.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/render/camera.h"
#include "scene3d/world/command_frame.h"

namespace {

// Only the time starts afresh: a pick that meets nothing leaves the rest of the record as
// the last pick left it, and programs read it so.
int pickAlong(const Ray& ray, float radius) {
    pickResult.info.time = 1;
    return handleOf(currentWorld->pick(ray, radius, pickResult));
}

} // namespace

void EntityPickMode(int entity, int pick_geometry, int obscurer) {
    SceneObject* object = checkObject(entityOf(entity));
    object->setPickMode(pick_geometry);
    object->setObscurer(obscurer != 0);
}

int LinePick(float x, float y, float z, float dx, float dy, float dz, float radius) {
    check3DMode();
    return pickAlong(Ray({x, y, z}, {dx, dy, dz}), radius);
}

// Along the entity's z axis as its world matrix carries it, scale included.
int EntityPick(int entity, float range) {
    const Transform& tform = entityOf(entity)->getWorldTform();
    return pickAlong(Ray(tform.position, tform.matrix.k * range), 0);
}

// Through the viewport point, in pixels from the viewport's top left corner: an orthographic
// camera picks along its z axis from its own x-y plane, a perspective one from its eye
// through the point on the far plane.
int CameraPick(int cameraHandle, float viewport_x, float viewport_y) {
    Camera* camera = entityOf(cameraHandle)->getCamera();
    if (debugFlag() && !camera) raiseRuntimeError("Entity is not a camera");
    int x, y, width, height;
    camera->getViewport(&x, &y, &width, &height);
    const float a = (viewport_x / static_cast<float>(width) - 0.5f) * camera->getFrustumWidth();
    const float b = (0.5f - viewport_y / static_cast<float>(height)) * camera->getFrustumHeight();
    const float farZ = camera->getFar();
    const Transform& tform = camera->getWorldTform();
    Vector start, end;
    if (camera->getProjMode() == 2) {
        start = tform.transformPoint({a, b, 0});
        end = tform.transformPoint({a, b, farZ});
    } else {
        const float scale = farZ / camera->getNear();
        start = tform.position;
        end = tform.transformPoint({a * scale, b * scale, farZ});
    }
    return pickAlong(Ray(start, end - start), 0);
}

int EntityVisible(int src_entity, int dest_entity) {
    Entity* source = entityOf(src_entity);
    checkObject(source);
    Entity* destination = entityOf(dest_entity);
    checkObject(destination);
    return currentWorld->checkLOS(source, destination);
}
