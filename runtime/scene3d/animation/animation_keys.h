#pragma once

#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/vector.h"

#include <memory>
#include <vector>

// One key: a value at an integer frame.
template <class Value> struct AnimationKey {
    int frame;
    Value value;
};

// The position, scale and rotation keys of one object for one sequence. A handle to a
// shared set: copies share the keys, and the first key set through a handle that shares
// gives that handle its own copy, so the other holders never see the change.
class Animation {
public:
    Animation();
    // The source's keys at frames first..last (both included), renumbered from 0.
    Animation(const Animation& source, int first, int last);
    // Declared so that no implicit move leaves a handle without keys: a moved-from
    // Animation still shares its set.
    Animation(const Animation& other) = default;
    Animation& operator=(const Animation& other) = default;

    // Replaces the key at the frame or inserts one in frame order.
    void setPositionKey(int frame, const Vector& position);
    void setScaleKey(int frame, const Vector& scale);
    void setRotationKey(int frame, const Quat& rotation);

    // The number of keys of each kind.
    int hasPositionKeys() const { return static_cast<int>(keys_->position.size()); }
    int hasScaleKeys() const { return static_cast<int>(keys_->scale.size()); }
    int hasRotationKeys() const { return static_cast<int>(keys_->rotation.size()); }

    // The value at a time: held before the first and after the last key, interpolated
    // between (rotations by the shorter arc). Without keys: (0, 0, 0), (1, 1, 1) and no
    // rotation.
    Vector getPosition(float time) const;
    Vector getScale(float time) const;
    Quat getRotation(float time) const;

private:
    struct KeySet {
        std::vector<AnimationKey<Vector>> scale;
        std::vector<AnimationKey<Quat>> rotation;
        std::vector<AnimationKey<Vector>> position;
    };

    void detach();

    std::shared_ptr<KeySet> keys_;
};
