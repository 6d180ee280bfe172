/*
 * Stores and samples the keyframes behind Animation. Each kind of key is a vector kept sorted by
 * frame, and setKey keeps that order when it inserts. sample reads a value at a float time by
 * binary search and interpolation, and range copies a window of frames renumbered from 0. Every
 * setter detaches first, so a key set shared by copies is cloned before the first change and the
 * other holders keep the old keys; the getters never detach and read the shared set directly.
 */
#include "scene3d/animation/animation_keys.h"

#include "core/values/saturated.h"
#include "scene3d/geometry/interpolation.h"

#include <algorithm>

namespace {

template <class Value> using KeyList = std::vector<AnimationKey<Value>>;

// The two overloads are picked by value type, so sample serves positions, scales and rotations
// with one body.
Vector interpolate(const Vector& a, const Vector& b, float f) { return interpolateLinear(a, b, f); }

Quat interpolate(const Quat& a, const Quat& b, float f) { return interpolateRotation(a, b, f); }

template <class Value> void setKey(KeyList<Value>& list, int frame, const Value& value) {
    // Finds the first key at or after the frame. Because the list is sorted, inserting there keeps
    // it sorted: with keys at 0, 10 and 20, frame 15 goes before 20, while frame 10 replaces that
    // key's value.
    auto at = std::find_if(list.begin(), list.end(),
                           [frame](const AnimationKey<Value>& key) { return key.frame >= frame; });
    if (at != list.end() && at->frame == frame)
        at->value = value;
    else
        list.insert(at, {frame, value});
}

template <class Value>
Value sample(const KeyList<Value>& list, float time, const Value& withoutKeys) {
    if (list.empty()) return withoutKeys;
    // A time at or after the last key holds the last value. Testing for a single key first also
    // keeps the division below from meeting a zero span.
    if (list.size() == 1 || time >= list.back().frame) return list.back().value;
    if (time <= list.front().frame) return list.front().value;
    // upper_bound gives the first key strictly after time. Time lies above the first key and below
    // the last, so next is never begin or end and next - 1 is valid. With keys at 0 and 10 and
    // time 4, prev is the key at 0, next the key at 10, and f = 0.4.
    auto next =
        std::upper_bound(list.begin(), list.end(), time,
                         [](float t, const AnimationKey<Value>& key) { return t < key.frame; });
    auto prev = next - 1;
    // Keys can lie further apart than an int holds.
    const float span = static_cast<float>(1LL * next->frame - prev->frame);
    const float f = (time - prev->frame) / span;
    return interpolate(prev->value, next->value, f);
}

template <class Value> KeyList<Value> range(const KeyList<Value>& list, int first, int last) {
    KeyList<Value> copied;
    for (const AnimationKey<Value>& key : list)
        if (key.frame >= first && key.frame <= last)
            copied.push_back({saturatedInt(1LL * key.frame - first), key.value});
    return copied;
}

} // namespace

Animation::Animation() : keys_(std::make_shared<KeySet>()) {}

Animation::Animation(const Animation& source, int first, int last)
    : keys_(std::make_shared<KeySet>()) {
    keys_->scale = range(source.keys_->scale, first, last);
    keys_->rotation = range(source.keys_->rotation, first, last);
    keys_->position = range(source.keys_->position, first, last);
}

void Animation::detach() {
    // Copies only while another handle shares the set; a sole holder edits in place.
    if (keys_.use_count() > 1) keys_ = std::make_shared<KeySet>(*keys_);
}

void Animation::setPositionKey(int frame, const Vector& position) {
    detach();
    setKey(keys_->position, frame, position);
}

void Animation::setScaleKey(int frame, const Vector& scale) {
    detach();
    setKey(keys_->scale, frame, scale);
}

void Animation::setRotationKey(int frame, const Quat& rotation) {
    detach();
    setKey(keys_->rotation, frame, rotation);
}

Vector Animation::getPosition(float time) const { return sample(keys_->position, time, Vector()); }

Vector Animation::getScale(float time) const { return sample(keys_->scale, time, Vector(1, 1, 1)); }

Quat Animation::getRotation(float time) const { return sample(keys_->rotation, time, Quat()); }
