/*
 * Plays an entity's sequences. Each object has a Slot with one Animation per sequence, kept
 * parallel to objects_ by index, and lengths_ has one entry per sequence. The constructors and
 * addSequence take each object's pending SetAnimKey keys. animate or setTime choose the sequence
 * and time, and update advances time by mode and writes poses through updateAnim. A transition
 * first captures the current pose in beginTrans and blends it in updateTrans. Each object lists
 * its animators in animatedBy_, which the destructor and forgetObject keep in step.
 */
#include "scene3d/animation/animator.h"

#include "core/values/saturated.h"
#include "scene3d/entities/entity.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/geometry/interpolation.h"

#include <algorithm>
#include <cmath>

namespace {

// The remainder of time by the period, moved into 0..period. A sequence of length 0 has
// no time but 0 (a remainder by 0 would be NaN and poison every pose).
float wrap(float time, float period) {
    if (period <= 0) return 0;
    const float remainder = std::fmod(time, period);
    // fmod keeps the sign of time, so a negative remainder is moved up: time -3 with period 10
    // gives -3, then 7.
    return remainder < 0 ? remainder + period : remainder;
}

} // namespace

Animator::Animator(Entity* root, int length) {
    addObjects(root);
    addSequence(length);
}

Animator::Animator(const std::vector<SceneObject*>& objects, int length) {
    for (SceneObject* object : objects) addObject(object);
    addSequence(length);
}

// The keys are shared, not copied, and all lengths are taken, so every sequence index of the
// source stays valid.
Animator::Animator(const Animator& source) : lengths_(source.lengths_) {
    for (size_t index = 0; index < source.objects_.size(); ++index) {
        SceneObject* copy = source.objects_[index]->getCopy();
        // An object with no copy gets no slot, so objects_ and slots_ stay parallel; slots_.back()
        // is the slot addObject just made.
        if (!copy) continue;
        addObject(copy);
        slots_.back().keys = source.slots_[index].keys;
    }
}

Animator::~Animator() {
    for (SceneObject* object : objects_) {
        // Removes every link back to this animator from the objects it still holds.
        std::vector<Animator*>& links = object->animatedBy_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void Animator::addObjects(Entity* entity) {
    // Depth first: the entity's own object, then each child's subtree in sibling order. Entities
    // without an object add nothing, but their children are still visited.
    if (SceneObject* object = entity->getObject()) addObject(object);
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        addObjects(child);
}

void Animator::addObject(SceneObject* object) {
    // objects_, slots_ and the object's back link grow together. The new slot has no sequences;
    // the constructors fill it through addSequence or, for copies, from the source slot.
    objects_.push_back(object);
    slots_.emplace_back();
    object->animatedBy_.push_back(this);
}

void Animator::forgetObject(SceneObject* object) {
    // Walks backwards so that an erase does not skip the entry after it, and removes every
    // occurrence of the object.
    for (size_t index = objects_.size(); index-- > 0;) {
        if (objects_[index] != object) continue;
        objects_.erase(objects_.begin() + index);
        slots_.erase(slots_.begin() + index);
    }
    std::vector<Animator*>& links = object->animatedBy_;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void Animator::addSequence(int length) {
    lengths_.push_back(length);
    // Each object's SetAnimKey keys become its part of the new sequence.
    for (size_t index = 0; index < objects_.size(); ++index)
        slots_[index].keys.push_back(objects_[index]->takeKeys());
}

void Animator::loadSequence(const Animator& other) {
    // Counted first: loading from itself appends to the lists it reads.
    const int count = other.getSequenceCount();
    for (int from = 0; from < count; ++from) {
        std::vector<Animation> loaded;
        for (SceneObject* object : objects_) {
            const std::string name = object->getName();
            // Matching is by name and the first match wins. An unmatched object gets empty keys,
            // so this sequence leaves it unposed.
            auto match = std::find_if(other.objects_.begin(), other.objects_.end(),
                                      [&name](SceneObject* o) { return o->getName() == name; });
            loaded.push_back(match == other.objects_.end()
                                 ? Animation()
                                 : other.slots_[match - other.objects_.begin()].keys[from]);
        }
        // One length and one key set per slot for each loaded sequence keep every slot's list the
        // same length as lengths_.
        lengths_.push_back(other.lengths_[from]);
        for (size_t index = 0; index < slots_.size(); ++index)
            slots_[index].keys.push_back(loaded[index]);
    }
}

bool Animator::extractSequence(int first, int last, int from) {
    // Checked before anything is pushed, so a failed call leaves lengths_ and slots_ unchanged.
    if (from < 0 || from >= getSequenceCount()) return false;
    // Frames come from the program as they are: a range across the whole int range is as
    // long as an int can say.
    lengths_.push_back(saturatedInt(1LL * last - first));
    for (Slot& slot : slots_) {
        // With first 41 and last 160, the new sequence has length 119 and keys renumbered 0 to
        // 119.
        const Animation extracted(slot.keys[from], first, last);
        slot.keys.push_back(extracted);
    }
    return true;
}

void Animator::animate(int mode, float speed, int sequence, float transition) {
    // Mode 0 with speed 0 only stops; sequence, time and pose are kept.
    if (mode == stopped && speed == 0) {
        this->mode_ = stopped;
        return;
    }
    // An unknown sequence leaves everything as it was, including any playback under way.
    if (sequence < 0 || sequence >= getSequenceCount()) return;
    this->sequence_ = sequence;
    this->mode_ = mode;
    length_ = lengths_[sequence];
    this->speed_ = speed;
    // Backward play starts at the end: speed -1 on a sequence of length 120 begins at time 120.
    time_ = speed < 0 ? length_ : 0;
    if (transition > 0) {
        this->mode_ |= transitionFlag;
        transProgress_ = 0;
        // Progress per unit of time: a transition of 4 adds 0.25 per unit and completes after 4
        // units.
        transRate_ = 1 / transition;
        beginTrans();
        return;
    }
    updateAnim();
    // Without a transition the first pose is shown at once; with speed 0 the animator then stops
    // on it.
    if (speed == 0) this->mode_ = stopped;
}

void Animator::setTime(float time, int sequence) {
    if (sequence < 0 || sequence >= getSequenceCount()) return;
    this->sequence_ = sequence;
    // Stopped, so update will not move time away from the value set here.
    mode_ = stopped;
    speed_ = 0;
    length_ = lengths_[sequence];
    this->time_ = wrap(time, length_);
    updateAnim();
}

void Animator::update(float elapsed) {
    if (mode_ == stopped) return;
    // While a transition blends, time does not advance. Once progress reaches 1 the flag is
    // cleared and play continues in the same call.
    if (mode_ & transitionFlag) {
        transProgress_ += elapsed * transRate_;
        if (transProgress_ < 1) {
            updateTrans();
            return;
        }
        mode_ &= ~transitionFlag;
        // A transition into mode 0 or speed 0 ends on the sequence's pose at its starting time and
        // then stops.
        if (mode_ == stopped || speed_ == 0) {
            updateAnim();
            mode_ = stopped;
            return;
        }
    }
    time_ += elapsed * speed_;
    switch (mode_) {
    // Only modes 1 to 3 bound the time; any other mode lets it run unclamped.
    case loop: time_ = wrap(time_, length_); break;
    case pingPong:
        // Wraps over twice the length and folds the second half back. With length 10, time 13
        // becomes 7 and the speed flips sign; on the way back, time -1 wraps to 19, folds to 1 and
        // flips the speed again.
        time_ = wrap(time_, 2.0f * length_);
        if (time_ >= length_) {
            time_ = 2.0f * length_ - time_;
            speed_ = -speed_;
        }
        break;
    case oneShot:
        // Clamps at either end and stops, so backward play ends at 0 and forward play at the
        // length.
        if (time_ < 0) {
            time_ = 0;
            mode_ = stopped;
        } else if (time_ >= length_) {
            time_ = length_;
            mode_ = stopped;
        }
        break;
    }
    updateAnim();
}

void Animator::updateAnim() {
    for (size_t index = 0; index < objects_.size(); ++index) {
        const Animation& keys = slots_[index].keys[sequence_];
        SceneObject* object = objects_[index];
        // Only channels with keys are written; the others keep whatever the object already has.
        if (keys.hasPositionKeys()) object->setLocalPosition(keys.getPosition(time_));
        if (keys.hasScaleKeys()) object->setLocalScale(keys.getScale(time_));
        if (keys.hasRotationKeys()) object->setLocalRotation(keys.getRotation(time_));
    }
}

void Animator::beginTrans() {
    for (size_t index = 0; index < objects_.size(); ++index) {
        Slot& slot = slots_[index];
        const Animation& keys = slot.keys[sequence_];
        const SceneObject* object = objects_[index];
        // Channels without keys take no part in the blend, so they are not pulled toward the
        // default pose that sampling returns without keys.
        slot.transPosition = keys.hasPositionKeys() > 0;
        slot.transScale = keys.hasScaleKeys() > 0;
        slot.transRotation = keys.hasRotationKeys() > 0;
        slot.startPosition = object->getLocalPosition();
        slot.startScale = object->getLocalScale();
        slot.startRotation = object->getLocalRotation();
        // The target is the sequence's pose at the starting time animate chose, 0 or the length.
        slot.targetPosition = keys.getPosition(time_);
        slot.targetScale = keys.getScale(time_);
        slot.targetRotation = keys.getRotation(time_);
    }
}

void Animator::updateTrans() {
    for (size_t index = 0; index < objects_.size(); ++index) {
        const Slot& slot = slots_[index];
        SceneObject* object = objects_[index];
        if (slot.transPosition)
            object->setLocalPosition(
                interpolateLinear(slot.startPosition, slot.targetPosition, transProgress_));
        if (slot.transScale)
            object->setLocalScale(
                interpolateLinear(slot.startScale, slot.targetScale, transProgress_));
        if (slot.transRotation)
            object->setLocalRotation(
                interpolateRotation(slot.startRotation, slot.targetRotation, transProgress_));
    }
}
