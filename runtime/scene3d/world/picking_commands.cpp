#include "scene3d/world/picking_commands.h"

#include "core/boundary/object_handle.h"
#include "scene3d/entities/scene_object.h"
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

int EntityVisible(int src_entity, int dest_entity) {
    Entity* source = entityOf(src_entity);
    checkObject(source);
    Entity* destination = entityOf(dest_entity);
    checkObject(destination);
    return currentWorld->checkLOS(source, destination);
}
