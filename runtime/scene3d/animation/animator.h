#pragma once

#include "scene3d/animation/animation_keys.h"
#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/vector.h"

#include <vector>

class Entity;
class SceneObject;

// Plays keyframe animation on a set of objects, normally an entity and its descendants:
// numbered sequences, each a length in frames and every object's keys for it, played in
// one of four modes, optionally after a blended transition from the current pose. Owned
// by the SceneObject of the entity it belongs to. The objects are not owned; an object
// that is deleted leaves every animator that refers to it, so an animator never poses a
// freed object.
class Animator {
public:
    // Play modes; the transition flag is added to the mode while a transition runs.
    enum Mode { stopped = 0, loop = 1, pingPong = 2, oneShot = 3 };
    static const int transitionFlag = 0x8000;

    // The root's object and every descendant's, depth first, children in order; one
    // sequence of the given length made of their SetAnimKey keys.
    Animator(Entity* root, int length);
    // The same for a given list of objects, in its order.
    Animator(const std::vector<SceneObject*>& objects, int length);
    // For a copied subtree: the same sequences sharing their keys, on the copies of the
    // source's objects (those being copied by SceneObject::copyTree), stopped.
    Animator(const Animator& source);
    Animator& operator=(const Animator&) = delete;
    ~Animator();

    // Appends a sequence of each object's SetAnimKey keys; each object starts empty keys.
    void addSequence(int length);
    // Appends every sequence of the other, each own object taking the keys of the first
    // object of the other with exactly its name, or no keys.
    void loadSequence(const Animator& other);
    // Appends frames first..last of a sequence as a new one of length last - first;
    // false, and nothing is added, when there is no such sequence.
    bool extractSequence(int first, int last, int sequence);

    // Starts a sequence in a mode at a speed (frames per unit of elapsed time; negative
    // plays backwards from the end), blending into it over transition units when that
    // is above 0. Mode 0 with speed 0 stops where it is; an unknown sequence does nothing.
    void animate(int mode, float speed, int sequence, float transition);
    // Stops playing and shows a sequence at a time wrapped into its length.
    void setTime(float time, int sequence);
    // Advances by elapsed units of time and poses the objects.
    void update(float elapsed);

    int getSequenceCount() const { return static_cast<int>(lengths_.size()); }
    int getSequence() const { return sequence_; }
    int getMode() const { return mode_; }
    int getLength() const { return length_; }
    float getTime() const { return time_; }
    float getSpeed() const { return speed_; }
    const std::vector<SceneObject*>& getObjects() const { return objects_; }

private:
    friend class SceneObject;

    struct Slot {
        std::vector<Animation> keys; // one per sequence
        bool transPosition = false, transScale = false, transRotation = false;
        Vector startPosition, targetPosition;
        Vector startScale, targetScale;
        Quat startRotation, targetRotation;
    };

    void addObjects(Entity* entity);
    void addObject(SceneObject* object);
    // Drops every slot of the object; called by the object as it is deleted.
    void forgetObject(SceneObject* object);
    void updateAnim();
    void beginTrans();
    void updateTrans();

    std::vector<int> lengths_;
    std::vector<Slot> slots_;
    std::vector<SceneObject*> objects_;
    int sequence_ = 0;
    int mode_ = stopped;
    int length_ = 0;
    float time_ = 0;
    float speed_ = 0;
    float transProgress_ = 0;
    float transRate_ = 0;
};
