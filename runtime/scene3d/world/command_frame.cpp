/*
 * Holds the state that all 3D commands share and the checks that run only with a debugger
 * attached. A set of live entities backs the existence checks: every tree of a new entity goes
 * into it through registerEntityTree, and each tree about to be deleted leaves it through
 * forgetEntityTree. Without a debugger the set stays empty and every check passes.
 */
#include "scene3d/world/command_frame.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/entities/entity.h"
#include "scene3d/entities/model.h"
#include "scene3d/entities/scene_object.h"

#include <unordered_set>

gxScene* currentScene = nullptr;
World* currentWorld = nullptr;
Entity* listenerEntity = nullptr;
Collision pickResult;
Vector projectedPoint;
Vector tformedPoint;
int renderedTriangleCount = 0;
float terrainStats[2] = {0, 0};

namespace {

// The live entities, kept only while a debugger is attached: it serves the existence
// checks alone. The entity tree owns the entities.
std::unordered_set<Entity*> entitySet;

} // namespace

void check3DMode() {
    if (debugFlag() && !currentScene) raiseRuntimeError("3D Graphics mode not set");
}

void checkEntityExists(Entity* entity) {
    // The handle 0 is never in the set, so with a debugger it fails here too.
    if (debugFlag() && !entitySet.count(entity)) raiseRuntimeError("Entity does not exist");
}

void checkParentExists(Entity* parent) {
    if (debugFlag() && parent && !entitySet.count(parent))
        raiseRuntimeError("Parent entity does not exist");
}

SceneObject* checkObject(Entity* entity) {
    SceneObject* object = entity->getObject();
    if (debugFlag() && !object) raiseRuntimeError("Entity is not an object");
    return object;
}

Model* checkModel(Entity* entity) {
    Model* model = entity->getModel();
    if (debugFlag() && !model) raiseRuntimeError("Entity is not a model");
    return model;
}

void checkModelOrCamera(Entity* entity) {
    if (debugFlag() && !entity->getModel() && !entity->getCamera())
        raiseRuntimeError("Entity is not a model or camera");
}

Entity* entityOf(int handle) {
    Entity* entity = objectOfHandle<Entity>(handle);
    checkEntityExists(entity);
    return entity;
}

Entity* parentForNewEntity(int parentHandle) {
    check3DMode();
    Entity* parent = objectOfHandle<Entity>(parentHandle);
    checkParentExists(parent);
    return parent;
}

int placeNewEntity(Entity* entity, Entity* parent) {
    // The entity is placed under its parent before its tree is made visible, enabled and reset.
    entity->setParent(parent);
    registerEntityTree(entity);
    return handleOf(entity);
}

void registerEntityTree(Entity* entity) {
    if (debugFlag()) entitySet.insert(entity);
    entity->setVisible(true);
    entity->setEnabled(true);
    if (SceneObject* object = entity->getObject()) object->reset();
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        registerEntityTree(child);
}

void forgetEntityTree(Entity* entity) {
    // Nothing was inserted without a debugger, so there is nothing to forget; listenerEntity is
    // then left as it is.
    if (!debugFlag()) return;
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        forgetEntityTree(child);
    entitySet.erase(entity);
    if (entity == listenerEntity) listenerEntity = nullptr;
}

void deleteRootEntities() {
    // Reads the first root again after each delete instead of walking a list that the deletes
    // change.
    while (Entity* root = Entity::getFirstRoot()) {
        checkEntityExists(root);
        forgetEntityTree(root);
        delete root;
    }
}

void dropAllEntities() {
    while (Entity* root = Entity::getFirstRoot()) delete root;
    // Nothing was forgotten entity by entity here, so the set is emptied at once.
    entitySet.clear();
}
