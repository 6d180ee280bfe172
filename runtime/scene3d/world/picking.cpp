/*
 * Picks and line-of-sight tests run over the enabled objects, with the list rebuilt from the
 * entity roots before each test. pick keeps the last object whose test hits, and every test shares
 * result.info. checkLOS returns at the first pickable obscurer hit.
 */
#include "scene3d/entities/scene_object.h"
#include "scene3d/world/world.h"

// Picks test the objects where they now stand, by their pick mode, with the tests and
// numbering of the collision methods.
Entity* World::pick(const Ray& ray, float radius, Collision& result) {
    collectEnabledObjects();
    SceneObject* picked = nullptr;
    for (SceneObject* object : objects_) {
        const int mode = object->getPickMode();
        if (mode && hitTest(ray, radius, object, object->getWorldTform(), mode, result.info))
            picked = object;
    }
    // The object named by the previous pick stops naming this record before the record is pointed
    // at another entity.
    if (result.entity)
        if (SceneObject* previous = result.entity->getObject()) previous->setNamingPick(nullptr);
    result.entity = picked;
    if (picked) {
        picked->setNamingPick(&result);
        // ray.at(time) is the swept sphere's centre at contact; subtracting normal times radius
        // moves to the sphere's surface, so a radius of 0 leaves the centre itself.
        result.point = ray.at(result.info.time) - result.info.normal * radius;
    }
    return picked;
}

bool World::checkLOS(Entity* source, Entity* destination) {
    collectEnabledObjects();
    CollisionInfo info;
    const Vector from = source->getWorldPosition();
    const Ray ray(from, destination->getWorldPosition() - from);
    for (SceneObject* object : objects_) {
        // Skipping the two endpoints keeps their own geometry from blocking the line between them.
        if (object == source || object == destination) continue;
        const int mode = object->getPickMode();
        if (mode && object->isObscurer() &&
            hitTest(ray, 0, object, object->getWorldTform(), mode, info))
            return false;
    }
    return true;
}
