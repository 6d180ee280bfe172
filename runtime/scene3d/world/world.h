#pragma once

#include "scene3d/collision/collision.h"
#include "scene3d/geometry/vector.h"

#include <memory>
#include <vector>

class Entity;
class SceneObject;

// Collision types are 0 to 999; 0 means none.
constexpr int collisionTypeCount = 1000;

// What happens when objects of one collision type meet objects of another.
struct CollisionRule {
    int destinationType;
    int method;   // 1 ellipsoid to sphere, 2 ellipsoid to polygons, 3 ellipsoid to box
    int response; // 1 stop, 2 slide, 3 slide limited in x and z
};

// One hit: the other entity, the contact point in world space and the hit part. A fresh
// record names no entity and holds a hit part that met nothing (time 1, triangle 65535).
// A record whose entity is freed keeps its place and its values but names no entity.
// The holder is the object that lists the record; when the record goes back to the pool
// the holder forgets all of its records, even when it was not updated (hidden), so no
// object ever lists a record that the pool may hand to another hit.
struct Collision {
    Entity* entity = nullptr;
    Vector point;
    CollisionInfo info;
    SceneObject* holder = nullptr;
};

// The one world of an open 3D mode: its collision rules, the step that moves every object
// and sweeps the ones with a collision type against what the rules name, and the picks
// and line-of-sight tests on the objects where they now stand. Types given to it lie in
// 0 to 999.
class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void clearCollisions();
    // A second rule for the same pair of types is ignored: the first stays.
    void addCollisionRule(int sourceType, int destinationType, int method, int response);
    std::vector<CollisionRule>& rulesOf(int sourceType) { return ruleLists_[sourceType]; }
    // Filled only during an update.
    std::vector<SceneObject*>& objectsOfType(int type) { return objectLists_[type]; }

    // One step: every enabled object updates (its animation advances) and every one with
    // a collision type is swept from where the last step left it to where it is now.
    // The records of the previous step go back to the pool.
    void update(float elapsed);
    // Every visible object keeps its current place as the start of render tweening.
    void capture();

    // The enabled object with a pick mode that the sweep meets first within time 0..1,
    // or null. The result's hit part is narrowed in place; on a hit its entity and point
    // are set, without one only its entity is cleared.
    Entity* pick(const Ray& ray, float radius, Collision& result);
    // True when no enabled, pickable obscurer other than the two lies between them.
    bool checkLOS(Entity* source, Entity* destination);

private:
    void collectEnabledObjects();
    void collide(SceneObject* object);
    // One object by one method (1 sphere, 2 polygons, 3 box) at the Transform given;
    // any other method never hits.
    bool hitTest(const Ray& ray, float radius, SceneObject* object, const Transform& tform,
                 int method, CollisionInfo& info);
    // A record listed by the holder that names the entity.
    void newCollision(SceneObject* holder, Entity* entity, const Vector& point,
                      const CollisionInfo& info);
    // Every record handed out comes back: no object is named by any of them any more.
    void takeBackCollisions();

    // Declared in this order so that the object lists go before the rule lists.
    std::vector<CollisionRule> ruleLists_[collisionTypeCount];
    std::vector<SceneObject*> objectLists_[collisionTypeCount];
    std::vector<SceneObject*> objects_;
    // The pool of records: the objects list the handed-out ones until the next update
    // begins, when they all come back. Steady traffic allocates nothing.
    std::vector<std::unique_ptr<Collision>> freeCollisions_;
    std::vector<std::unique_ptr<Collision>> usedCollisions_;
};
