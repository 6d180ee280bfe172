#include "scene3d/animation/animator.h"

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

Animator::Animator(const Animator& source) : lengths(source.lengths) {
    for (size_t index = 0; index < source.objects.size(); ++index) {
        SceneObject* copy = source.objects[index]->getCopy();
        if (!copy) continue;
        addObject(copy);
        slots.back().keys = source.slots[index].keys;
    }
}

Animator::~Animator() {
    for (SceneObject* object : objects) {
        std::vector<Animator*>& links = object->animatedBy;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void Animator::addObjects(Entity* entity) {
    if (SceneObject* object = entity->getObject()) addObject(object);
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        addObjects(child);
}

void Animator::addObject(SceneObject* object) {
    objects.push_back(object);
    slots.emplace_back();
    object->animatedBy.push_back(this);
}

void Animator::forgetObject(SceneObject* object) {
    for (size_t index = objects.size(); index-- > 0;) {
        if (objects[index] != object) continue;
        objects.erase(objects.begin() + index);
        slots.erase(slots.begin() + index);
    }
    std::vector<Animator*>& links = object->animatedBy;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
}

void Animator::addSequence(int length) {
    lengths.push_back(length);
    for (size_t index = 0; index < objects.size(); ++index)
        slots[index].keys.push_back(objects[index]->takeKeys());
}

void Animator::loadSequence(const Animator& other) {
    // Counted first: loading from itself appends to the lists it reads.
    const int count = other.getSequenceCount();
    for (int from = 0; from < count; ++from) {
        std::vector<Animation> loaded;
        for (SceneObject* object : objects) {
            const std::string name = object->getName();
            auto match = std::find_if(other.objects.begin(), other.objects.end(),
                                      [&name](SceneObject* o) { return o->getName() == name; });
            loaded.push_back(match == other.objects.end()
                                 ? Animation()
                                 : other.slots[match - other.objects.begin()].keys[from]);
        }
        lengths.push_back(other.lengths[from]);
        for (size_t index = 0; index < slots.size(); ++index)
            slots[index].keys.push_back(loaded[index]);
    }
}

bool Animator::extractSequence(int first, int last, int from) {
    if (from < 0 || from >= getSequenceCount()) return false;
    lengths.push_back(last - first);
    for (Slot& slot : slots) {
        const Animation extracted(slot.keys[from], first, last);
        slot.keys.push_back(extracted);
    }
    return true;
}

void Animator::animate(int mode, float speed, int sequence, float transition) {
    if (mode == stopped && speed == 0) {
        this->mode = stopped;
        return;
    }
    if (sequence < 0 || sequence >= getSequenceCount()) return;
    this->sequence = sequence;
    this->mode = mode;
    length = lengths[sequence];
    this->speed = speed;
    time = speed < 0 ? length : 0;
    if (transition > 0) {
        this->mode |= transitionFlag;
        transProgress = 0;
        transRate = 1 / transition;
        beginTrans();
        return;
    }
    updateAnim();
    if (speed == 0) this->mode = stopped;
}

void Animator::setTime(float time, int sequence) {
    if (sequence < 0 || sequence >= getSequenceCount()) return;
    this->sequence = sequence;
    mode = stopped;
    speed = 0;
    length = lengths[sequence];
    this->time = wrap(time, length);
    updateAnim();
}

void Animator::update(float elapsed) {
    if (mode == stopped) return;
    if (mode & transitionFlag) {
        transProgress += elapsed * transRate;
        if (transProgress < 1) {
            updateTrans();
            return;
        }
        mode &= ~transitionFlag;
        if (mode == stopped || speed == 0) {
            updateAnim();
            mode = stopped;
            return;
        }
    }
    time += elapsed * speed;
    switch (mode) {
    case loop: time = wrap(time, length); break;
    case pingPong:
        time = wrap(time, 2.0f * length);
        if (time >= length) {
            time = 2.0f * length - time;
            speed = -speed;
        }
        break;
    case oneShot:
        if (time < 0) {
            time = 0;
            mode = stopped;
        } else if (time >= length) {
            time = length;
            mode = stopped;
        }
        break;
    }
    updateAnim();
}

void Animator::updateAnim() {
    for (size_t index = 0; index < objects.size(); ++index) {
        const Animation& keys = slots[index].keys[sequence];
        SceneObject* object = objects[index];
        if (keys.hasPositionKeys()) object->setLocalPosition(keys.getPosition(time));
        if (keys.hasScaleKeys()) object->setLocalScale(keys.getScale(time));
        if (keys.hasRotationKeys()) object->setLocalRotation(keys.getRotation(time));
    }
}

void Animator::beginTrans() {
    for (size_t index = 0; index < objects.size(); ++index) {
        Slot& slot = slots[index];
        const Animation& keys = slot.keys[sequence];
        const SceneObject* object = objects[index];
        slot.transPosition = keys.hasPositionKeys() > 0;
        slot.transScale = keys.hasScaleKeys() > 0;
        slot.transRotation = keys.hasRotationKeys() > 0;
        slot.startPosition = object->getLocalPosition();
        slot.startScale = object->getLocalScale();
        slot.startRotation = object->getLocalRotation();
        slot.targetPosition = keys.getPosition(time);
        slot.targetScale = keys.getScale(time);
        slot.targetRotation = keys.getRotation(time);
    }
}

void Animator::updateTrans() {
    for (size_t index = 0; index < objects.size(); ++index) {
        const Slot& slot = slots[index];
        SceneObject* object = objects[index];
        if (slot.transPosition)
            object->setLocalPosition(
                interpolateLinear(slot.startPosition, slot.targetPosition, transProgress));
        if (slot.transScale)
            object->setLocalScale(
                interpolateLinear(slot.startScale, slot.targetScale, transProgress));
        if (slot.transRotation)
            object->setLocalRotation(
                interpolateRotation(slot.startRotation, slot.targetRotation, transProgress));
    }
}
