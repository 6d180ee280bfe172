#pragma once

#include "scene3d/animation/animation_keys.h"
#include "scene3d/entities/emittable_sound.h"
#include "scene3d/entities/emitted_channel.h"
#include "scene3d/entities/entity.h"
#include "scene3d/geometry/box.h"
#include "scene3d/geometry/ray.h"
#include "scene3d/geometry/transform.h"
#include "scene3d/geometry/vector.h"

#include <memory>
#include <vector>

class Animator;
struct Collision;
struct CollisionInfo;

// The layer under every real entity class: what the world update, collision, picking,
// tweened rendering, 3D sound and animation need of any object, and the copying of whole
// subtrees.
class SceneObject : public Entity {
public:
    SceneObject();
    // Copies the settings (collision type, order, radius, box, pick mode, obscurer); the
    // collisions, channels, captured values, velocity, keys and animator start empty.
    SceneObject(const SceneObject& source);
    // Deletes the animator, leaves every other animator that refers to this object, and
    // places each channel that still plays at the object's position with zero velocity
    // (the channels play on).
    ~SceneObject() override;

    // A plain SceneObject: classes without a clone of their own copy as one.
    SceneObject* clone() override;
    SceneObject* getObject() override { return this; }

    // True on a hit by the sphere of the radius swept along the line; objects without
    // polygons are never hit.
    virtual bool collide(const Ray& line, float radius, CollisionInfo* info,
                         const Transform& tform);
    // Stores the local values as the start of render tweening.
    virtual void capture();
    // One step of the world update: runs the animator.
    virtual void update(float elapsed);
    // Moves the emitted channels along and works out the render Transform; true when the
    // object is to be drawn.
    virtual bool beginRender(float tween);
    virtual void endRender();

    // Forgets the collisions and the velocity and starts the next sweep where the object is.
    void reset();

    void setCollisionType(int type) { collisionType = type; }
    int getCollisionType() const { return collisionType; }
    void setOrder(int order) { this->order = order; }
    int getOrder() const { return order; }
    void setRadius(const Vector& radius) { this->radius = radius; }
    const Vector& getRadius() const { return radius; }
    void setBox(const Box& box) { this->box = box; }
    const Box& getBox() const { return box; }
    void setPickMode(int mode) { pickMode = mode; }
    int getPickMode() const { return pickMode; }
    void setObscurer(bool obscurer) { this->obscurer = obscurer; }
    bool isObscurer() const { return obscurer; }

    // One world update: beginUpdate, then the collision pass adds its hits, then endUpdate
    // takes the velocity and the start of the next sweep.
    void beginUpdate(float elapsed);
    void addCollision(Collision* collision) { collisions.push_back(collision); }
    void endUpdate();
    const std::vector<Collision*>& getCollisions() const { return collisions; }
    // The world's hit records that name this object as the other one. When the object goes
    // they name no entity, so whoever holds them never reaches it; the world forgets them
    // all when it takes its records back.
    void addNamingCollision(Collision* record) { namingCollisions_.push_back(record); }
    void forgetNamingCollisions() { namingCollisions_.clear(); }
    const Vector& getVelocity() const { return velocity; }
    const Transform& getPreviousTform() const { return previousTform; }

    // The world Transform to draw with: after a tweened beginRender, the parent's render
    // Transform times the tweened local one, so a tweened child of an untweened parent
    // hangs from the parent's current place.
    const Transform& getRenderTform();

    // Starts the sound at the object and keeps its channel, reusing the entry of a
    // finished one. Null for a null sound.
    EmittedChannel* emitSound(EmittableSound* sound);
    // The kept channels; the entry of one found finished by beginRender is null until
    // the next emitted channel takes it.
    const std::vector<EmittedChannel*>& getChannels() const { return channels; }

    // Copies this object and its subtree, children in order, as a new root; an animator
    // is copied onto the copies of its objects (objects outside the subtree are left out
    // of the copy).
    SceneObject* copyTree();
    // The copy that copyTree is making of this object; null outside copyTree.
    SceneObject* getCopy() const { return copy; }

    // The keys set by SetAnimKey since the last sequence took them.
    Animation& getKeys() { return keys; }
    // Hands the keys over and starts an empty set.
    Animation takeKeys();
    // Owned; the previous one is deleted.
    void setAnimator(Animator* animator);
    Animator* getAnimator() const { return animator.get(); }

private:
    friend class Animator;

    SceneObject* copySubtree();
    void forgetCopies();
    void keepChannel(EmittedChannel* channel);
    void moveChannels();

    int collisionType = 0;
    int order = 0;
    Vector radius{1, 1, 1};
    std::vector<Collision*> collisions;
    bool captured = false;
    Box box{{-1, -1, -1}, {1, 1, 1}};
    int pickMode = 0;
    bool obscurer = false;
    float elapsed = 0;
    Vector velocity;
    std::vector<EmittedChannel*> channels;
    Vector capturedPosition, capturedScale;
    Quat capturedRotation;
    SceneObject* copy = nullptr;
    Transform previousTform;
    Transform tweenedTform;
    Transform renderTform;
    bool renderTformValid = false;
    Animation keys;
    std::unique_ptr<Animator> animator;
    // The animators whose objects include this one (its own among them, when it animates
    // itself); each is told when this object goes, so none writes to it afterwards.
    std::vector<Animator*> animatedBy;
    std::vector<Collision*> namingCollisions_;
};
