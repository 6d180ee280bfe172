/*
 * Implements the collision commands of the 3D command table: rule and step commands forward to the
 * current world after the 3D mode check, the shape and type commands write the object behind an
 * entity handle, and the query commands read the records of the last step's hits through recordOf,
 * counting from 1. A handle is turned into its scene object by objectOfHandle's existence check
 * and then the object check, both of which run only with a debugger.
 */
#include "scene3d/world/collision_commands.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/world/command_frame.h"

#include <algorithm>

namespace {

// The bound collisionTypeCount is also the number of per-type lists in the world, so this check
// guards every index into them.
bool isCollisionType(int type) { return type >= 0 && type < collisionTypeCount; }

SceneObject* objectOf(int handle) { return checkObject(entityOf(handle)); }

// Visits the entity, then its children in order, recursing into each. An entity that is no scene
// object keeps no type, but its children are still visited when recursive.
void setType(Entity* entity, int type, bool recursive) {
    if (SceneObject* object = entity->getObject()) {
        object->setCollisionType(type);
        object->reset();
    }
    if (!recursive) return;
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        setType(child, type, true);
}

// Record index counted from 1. Without a debugger an index out of range reads as a
// record that met nothing, so that every query gives 0.
const Collision& recordOf(int entity, int index) {
    // Static, so the reference it is returned through stays valid after the call. Its null entity
    // and surface read back as handle 0 from CollisionEntity and CollisionSurface.
    static const Collision none{nullptr, Vector(), CollisionInfo{0, Vector(), nullptr, 0}};
    const std::vector<Collision*>& records = objectOf(entity)->getCollisions();
    // Index 1 reads records[0] and index count reads the last one; 0, negatives and count + 1 fall
    // through.
    if (index >= 1 && index <= int(records.size())) return *records[index - 1];
    if (debugFlag()) raiseRuntimeError("Collision index out of range");
    return none;
}

} // namespace

void ClearCollisions() {
    check3DMode();
    currentWorld->clearCollisions();
}

// A type outside the world's lists has no objects to meet: the rule is dropped.
void Collisions(int source_type, int destination_type, int method, int response) {
    check3DMode();
    if (!isCollisionType(source_type) || !isCollisionType(destination_type)) return;
    currentWorld->addCollisionRule(source_type, destination_type, method, response);
}

void UpdateWorld(float elapsed_time) {
    check3DMode();
    currentWorld->update(elapsed_time);
}

void CaptureWorld() {
    check3DMode();
    currentWorld->capture();
}

// Without a debugger a type outside 0..999 is ignored: the entity keeps its type.
void EntityType(int entity, int collision_type, int recursive) {
    Entity* root = entityOf(entity);
    checkObject(root);
    // Runs only after the entity and object checks, so a bad handle is reported before a bad type.
    if (!isCollisionType(collision_type)) {
        if (debugFlag()) raiseRuntimeError("EntityType ID must be in the range 0...999");
        return;
    }
    setType(root, collision_type, recursive != 0);
}

void EntityRadius(int entity, float x_radius, float y_radius) {
    // A y radius of 0 makes a sphere: EntityRadius(e, 2, 0) stores (2, 2, 2). The z radius always
    // takes the x radius.
    objectOf(entity)->setRadius({x_radius, y_radius != 0 ? y_radius : x_radius, x_radius});
}

void EntityBox(int entity, float x, float y, float z, float width, float height, float depth) {
    // Negative extents are accepted: x = 5 with width -2 gives corners at 5 and 3, and the min and
    // max below store the box from 3 to 5.
    const Vector a(x, y, z), b(x + width, y + height, z + depth);
    objectOf(entity)->setBox({{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                              {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}});
}

// Gives the handle of the first record, in record order, whose other entity's type matches, or 0
// when none does.
int EntityCollided(int entity, int type) {
    // A record whose entity was freed since the update names none and matches no type.
    for (const Collision* record : objectOf(entity)->getCollisions()) {
        const SceneObject* other = record->entity ? record->entity->getObject() : nullptr;
        if (other && other->getCollisionType() == type) return handleOf(record->entity);
    }
    return 0;
}

// The query commands below take indices 1 to this count.
int CountCollisions(int entity) { return int(objectOf(entity)->getCollisions().size()); }

float CollisionX(int entity, int index) { return recordOf(entity, index).point.x; }
float CollisionY(int entity, int index) { return recordOf(entity, index).point.y; }
float CollisionZ(int entity, int index) { return recordOf(entity, index).point.z; }
float CollisionNX(int entity, int index) { return recordOf(entity, index).info.normal.x; }
float CollisionNY(int entity, int index) { return recordOf(entity, index).info.normal.y; }
float CollisionNZ(int entity, int index) { return recordOf(entity, index).info.normal.z; }
float CollisionTime(int entity, int index) { return recordOf(entity, index).info.time; }
int CollisionEntity(int entity, int index) { return handleOf(recordOf(entity, index).entity); }
int CollisionSurface(int entity, int index) {
    return handleOf(recordOf(entity, index).info.surface);
}
// Read without sign: "no triangle" is 65535.
int CollisionTriangle(int entity, int index) { return recordOf(entity, index).info.triangle; }
