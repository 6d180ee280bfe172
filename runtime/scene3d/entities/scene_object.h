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

    void setCollisionType(int type) { collisionType_ = type; }
    int getCollisionType() const { return collisionType_; }
    void setOrder(int order) { this->order_ = order; }
    int getOrder() const { return order_; }
    void setRadius(const Vector& radius) { this->radius_ = radius; }
    const Vector& getRadius() const { return radius_; }
    void setBox(const Box& box) { this->box_ = box; }
    const Box& getBox() const { return box_; }
    void setPickMode(int mode) { pickMode_ = mode; }
    int getPickMode() const { return pickMode_; }
    void setObscurer(bool obscurer) { this->obscurer_ = obscurer; }
    bool isObscurer() const { return obscurer_; }

    // One world update: beginUpdate, then the collision pass adds its hits, then endUpdate
    // takes the velocity and the start of the next sweep.
    void beginUpdate(float elapsed);
    void addCollision(Collision* collision) { collisions_.push_back(collision); }
    void endUpdate();
    const std::vector<Collision*>& getCollisions() const { return collisions_; }
    // Stops listing the records: they no longer count this object as their holder.
    void forgetCollisions();
    // The world's hit records that name this object as the other one. When the object goes
    // they name no entity, so whoever holds them never reaches it; the world forgets them
    // all when it takes its records back.
    void addNamingCollision(Collision* record) { namingCollisions_.push_back(record); }
    void forgetNamingCollisions() { namingCollisions_.clear(); }
    // The last pick's record while it names this object (null otherwise). When the object
    // goes the pick names no entity, so PickedEntity never gives a freed one.
    void setNamingPick(Collision* pick) { namingPick_ = pick; }
    const Vector& getVelocity() const { return velocity_; }
    const Transform& getPreviousTform() const { return previousTform_; }

    // The world Transform to draw with: after a tweened beginRender, the parent's render
    // Transform times the tweened local one, so a tweened child of an untweened parent
    // hangs from the parent's current place.
    const Transform& getRenderTform();

    // Starts the sound at the object and keeps its channel, reusing the entry of a
    // finished one. Null for a null sound.
    EmittedChannel* emitSound(EmittableSound* sound);
    // The kept channels; the entry of one found finished by beginRender is null until
    // the next emitted channel takes it.
    const std::vector<EmittedChannel*>& getChannels() const { return channels_; }

    // Copies this object and its subtree, children in order, as a new root; an animator
    // is copied onto the copies of its objects (objects outside the subtree are left out
    // of the copy).
    SceneObject* copyTree();
    // The copy that copyTree is making of this object; null outside copyTree.
    SceneObject* getCopy() const { return copy_; }

    // The keys set by SetAnimKey since the last sequence took them.
    Animation& getKeys() { return keys_; }
    // Hands the keys over and starts an empty set.
    Animation takeKeys();
    // Owned; the previous one is deleted.
    void setAnimator(Animator* animator);
    Animator* getAnimator() const { return animator_.get(); }

private:
    friend class Animator;

    SceneObject* copySubtree();
    void forgetCopies();
    void keepChannel(EmittedChannel* channel);
    void moveChannels();

    int collisionType_ = 0;
    int order_ = 0;
    Vector radius_{1, 1, 1};
    std::vector<Collision*> collisions_;
    bool captured_ = false;
    Box box_{{-1, -1, -1}, {1, 1, 1}};
    int pickMode_ = 0;
    bool obscurer_ = false;
    float elapsed_ = 0;
    Vector velocity_;
    std::vector<EmittedChannel*> channels_;
    Vector capturedPosition_, capturedScale_;
    Quat capturedRotation_;
    SceneObject* copy_ = nullptr;
    Transform previousTform_;
    Transform tweenedTform_;
    Transform renderTform_;
    bool renderTformValid_ = false;
    Animation keys_;
    std::unique_ptr<Animator> animator_;
    // The animators whose objects include this one (its own among them, when it animates
    // itself); each is told when this object goes, so none writes to it afterwards.
    std::vector<Animator*> animatedBy_;
    std::vector<Collision*> namingCollisions_;
    Collision* namingPick_ = nullptr;
};
