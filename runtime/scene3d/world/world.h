#pragma once

#include "scene3d/collision/collision.h"
#include "scene3d/geometry/vector.h"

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
struct Collision {
    Entity* entity = nullptr;
    Vector point;
    CollisionInfo info;
};

// The one world of an open 3D mode. Its collision rules are kept per source type; its
// per-type object lists hold, during an update only, the objects of each collision type.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Both take a type of 0 to 999.
    std::vector<CollisionRule>& rulesOf(int sourceType) { return ruleLists_[sourceType]; }
    std::vector<SceneObject*>& objectsOfType(int type) { return objectLists_[type]; }

private:
    // Declared in this order so that the object lists go before the rule lists.
    std::vector<CollisionRule> ruleLists_[collisionTypeCount];
    std::vector<SceneObject*> objectLists_[collisionTypeCount];
};
