#include "scene3d/entities/entity_commands.h"

#include "core/boundary/command_arguments.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/entities/entity.h"
#include "scene3d/entities/model.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/world/command_frame.h"

namespace {

// True when candidate is the entity or lies below it. Such a parent would cut the
// subtree off the tree and close it into a cycle, so it is refused with or without a
// debugger.
bool isEntityOrBelow(Entity* candidate, Entity* entity) {
    for (Entity* above = candidate; above; above = above->getParent())
        if (above == entity) return true;
    return false;
}

// Depth first, the entity itself before its children; the names must match exactly.
Entity* findNamed(Entity* entity, const std::string& name) {
    if (entity->getName() == name) return entity;
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        if (Entity* found = findNamed(child, name)) return found;
    return nullptr;
}

// The first cast that applies; every entity of no named kind (a copied camera, light or
// terrain included, which copy as plain scene objects) is a pivot.
const char* className(Entity* entity) {
    if (entity->getLight()) return "Light";
    if (entity->getCamera()) return "Camera";
    if (entity->getMirror()) return "Mirror";
    if (entity->getListener()) return "Listener";
    if (Model* model = entity->getModel()) {
        if (model->getSprite()) return "Sprite";
        if (model->getTerrain()) return "Terrain";
        if (model->getPlane()) return "Plane";
        if (model->getMesh()) return "Mesh";
        if (model->getMD2()) return "MD2";
        if (model->getBSP()) return "BSP";
    }
    return "Pivot";
}

void resetObject(Entity* entity) {
    if (SceneObject* object = entity->getObject()) object->reset();
}

} // namespace

int CreatePivot(int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    return placeNewEntity(new Pivot, parent);
}

int CopyEntity(int entityHandle, int parentHandle) {
    Entity* entity = entityOf(entityHandle);
    Entity* parent = parentForNewEntity(parentHandle);
    return placeNewEntity(entity->getObject()->copyTree(), parent);
}

void FreeEntity(int entityHandle) {
    if (!entityHandle) return;
    Entity* entity = entityOf(entityHandle);
    forgetEntityTree(entity);
    delete entity;
}

// With global set the entity keeps its place in the world; otherwise it keeps its local
// values and starts its next collision sweep where it lands.
void EntityParent(int entityHandle, int parentHandle, int global) {
    Entity* entity = entityOf(entityHandle);
    check3DMode();
    Entity* parent = objectOfHandle<Entity>(parentHandle);
    checkParentExists(parent);
    if (isEntityOrBelow(parent, entity)) {
        if (debugFlag()) raiseRuntimeError("Entity cannot be parented to itself!");
        return;
    }
    if (parent == entity->getParent()) return;
    if (global) {
        const Transform world = entity->getWorldTform();
        entity->setParent(parent);
        entity->setWorldTform(world);
    } else {
        entity->setParent(parent);
        resetObject(entity);
    }
}

int CountChildren(int entityHandle) {
    int count = 0;
    for (Entity* child = entityOf(entityHandle)->getFirstChild(); child;
         child = child->getNextSibling())
        ++count;
    return count;
}

// Children count from 1; any other index gives 0.
int GetChild(int entityHandle, int index) {
    Entity* child = entityOf(entityHandle)->getFirstChild();
    if (index < 1) return 0;
    for (; child && index > 1; --index) child = child->getNextSibling();
    return handleOf(child);
}

int FindChild(int entityHandle, RuntimeString* name) {
    const std::string wanted = take(name);
    return handleOf(findNamed(entityOf(entityHandle), wanted));
}

int GetParent(int entityHandle) { return handleOf(entityOf(entityHandle)->getParent()); }

// A hidden subtree is neither drawn nor updated, collided or picked.
void HideEntity(int entityHandle) {
    Entity* entity = entityOf(entityHandle);
    entity->setEnabled(false);
    entity->setVisible(false);
}

// No collision sweep spans the hidden time.
void ShowEntity(int entityHandle) {
    Entity* entity = entityOf(entityHandle);
    entity->setVisible(true);
    entity->setEnabled(true);
    resetObject(entity);
}

void NameEntity(int entityHandle, RuntimeString* name) {
    const std::string text = take(name);
    entityOf(entityHandle)->setName(text);
}

RuntimeString* EntityName(int entityHandle) {
    return new RuntimeString(entityOf(entityHandle)->getName());
}

RuntimeString* EntityClass(int entityHandle) {
    return new RuntimeString(className(entityOf(entityHandle)));
}

int GetEntityType(int entityHandle) {
    return checkObject(entityOf(entityHandle))->getCollisionType();
}

void EntityOrder(int entityHandle, int order) {
    Entity* entity = entityOf(entityHandle);
    checkModelOrCamera(entity);
    entity->getObject()->setOrder(order);
}
