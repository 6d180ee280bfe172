/*
 * Keeps the collision rules, runs the step that moves and sweeps objects, and pools the Collision
 * records handed out during that step. update first returns the previous step's records to the
 * pool. It then rebuilds the enabled list, files each typed object under its type, and updates
 * every object, colliding the typed ones. The per-type lists are emptied again afterwards, so they
 * hold objects only while a step runs. Each record is linked both to its holder and to the object
 * of the entity it names, and takeBackCollisions clears both links.
 */
#include "scene3d/world/world.h"

#include "scene3d/entities/entity.h"
#include "scene3d/entities/scene_object.h"

#include <algorithm>

// Objects that outlive the world must not reach its records when they go.
World::~World() { takeBackCollisions(); }

void World::clearCollisions() {
    // Every type's list is emptied in place, so later rules reuse the vectors' storage.
    for (std::vector<CollisionRule>& rules : ruleLists_) rules.clear();
}

void World::addCollisionRule(int sourceType, int destinationType, int method, int response) {
    // sourceType indexes the fixed array directly, so it must lie in 0 to 999.
    std::vector<CollisionRule>& rules = ruleLists_[sourceType];
    const bool known = std::any_of(rules.begin(), rules.end(), [&](const CollisionRule& rule) {
        return rule.destinationType == destinationType;
    });
    // Adding the pair (1, 2) twice keeps the first method and response.
    if (!known) rules.push_back({destinationType, method, response});
}

void World::collectEnabledObjects() {
    objects_.clear();
    for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling())
        root->enumEnabled(objects_);
}

// Objects not yet updated are met where the last step left them, those updated earlier in
// this step where they now are: the sweep tests every object at its previous Transform.
void World::update(float elapsed) {
    clearLeafTrianglesReached();
    // Records come back before anything moves, so no object still lists a record that collide may
    // hand out again this step.
    takeBackCollisions();

    collectEnabledObjects();
    // Every typed object is filed before any of them updates, so collide can see all candidates of
    // each type.
    for (SceneObject* object : objects_)
        if (const int type = object->getCollisionType()) objectLists_[type].push_back(object);

    for (SceneObject* object : objects_) {
        object->beginUpdate(elapsed);
        if (object->getCollisionType()) collide(object);
        object->endUpdate();
    }

    for (std::vector<SceneObject*>& list : objectLists_) list.clear();
}

void World::capture() {
    std::vector<SceneObject*> visible;
    for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling())
        root->enumVisible(visible);
    for (SceneObject* object : visible) object->capture();
}

void World::newCollision(SceneObject* holder, Entity* entity, const Vector& point,
                         const CollisionInfo& info) {
    // A record from the pool is reused when one is free; only an empty pool allocates.
    if (freeCollisions_.empty()) {
        usedCollisions_.push_back(std::make_unique<Collision>());
    } else {
        usedCollisions_.push_back(std::move(freeCollisions_.back()));
        freeCollisions_.pop_back();
    }
    Collision* record = usedCollisions_.back().get();
    record->holder = holder;
    holder->addCollision(record);
    record->entity = entity;
    if (SceneObject* named = entity->getObject()) named->addNamingCollision(record);
    record->point = point;
    record->info = info;
}

void World::takeBackCollisions() {
    for (std::unique_ptr<Collision>& record : usedCollisions_) {
        // Each side forgets all of its records at once, and an object met by several records is
        // simply told to forget again.
        if (record->holder) record->holder->forgetCollisions();
        if (record->entity)
            if (SceneObject* named = record->entity->getObject()) named->forgetNamingCollisions();
        freeCollisions_.push_back(std::move(record));
    }
    // The moved-from slots are now null, so clearing drops nothing but empty pointers.
    usedCollisions_.clear();
}
