/*
 * Carries each object through the world update, tweened rendering, emitted sound and subtree
 * copying. An update is beginUpdate (clears the collision list, runs the animator), then the
 * collision pass adding hits, then endUpdate, which turns the distance from previousTform_ into
 * velocity_ and moves previousTform_ on. beginRender either takes the world Transform at once or
 * stores a tweened local Transform that getRenderTform later multiplies by the parent's render
 * Transform, so beginRender must run on an object before its getRenderTform is asked. copyTree
 * sets copy_ on every object of the subtree while copying and clears it afterwards.
 */
#include "scene3d/entities/scene_object.h"

#include "scene3d/animation/animator.h"
#include "scene3d/geometry/interpolation.h"
#include "scene3d/geometry/matrix.h"
#include "scene3d/world/world.h"

#include <algorithm>

// reset also sets previousTform_ to the current world Transform, so the first endUpdate measures
// movement from here.
SceneObject::SceneObject() { reset(); }

// previousTform_ is taken from the copy's own world Transform, so the copy's first sweep starts
// where it stands.
SceneObject::SceneObject(const SceneObject& source)
    : Entity(source), collisionType_(source.collisionType_), order_(source.order_),
      radius_(source.radius_), box_(source.box_), pickMode_(source.pickMode_),
      obscurer_(source.obscurer_), previousTform_(getWorldTform()) {}

SceneObject::~SceneObject() {
    animator_.reset();
    while (!animatedBy_.empty()) animatedBy_.back()->forgetObject(this);
    // The records outlive the object; nulling their entity keeps them from pointing at freed
    // memory.
    for (Collision* record : namingCollisions_) record->entity = nullptr;
    if (namingPick_) namingPick_->entity = nullptr;
    forgetCollisions();
    // Cleared before the channel loop so each still playing channel is left with zero velocity.
    velocity_.clear();
    const Vector position = getWorldPosition();
    for (EmittedChannel* channel : channels_)
        if (channel && channel->isPlaying()) channel->set3d(position, velocity_);
}

SceneObject* SceneObject::clone() { return new SceneObject(*this); }

bool SceneObject::collide(const Ray&, float, CollisionInfo*, const Transform&) { return false; }

void SceneObject::capture() {
    capturedPosition_ = getLocalPosition();
    capturedScale_ = getLocalScale();
    capturedRotation_ = getLocalRotation();
    captured_ = true;
}

void SceneObject::update(float elapsed) {
    if (animator_) animator_->update(elapsed);
}

bool SceneObject::beginRender(float tween) {
    moveChannels();
    // With no tween or nothing captured the world Transform is used as it is, and getRenderTform
    // needs no parent lookup.
    if (tween == 1 || !captured_) {
        renderTform_ = getWorldTform();
        renderTformValid_ = true;
        return true;
    }
    const Vector position = interpolateLinear(capturedPosition_, getLocalPosition(), tween);
    const Vector scale = interpolateLinear(capturedScale_, getLocalScale(), tween);
    const Matrix rotation(interpolateRotation(capturedRotation_, getLocalRotation(), tween));
    // Each rotated axis is scaled by its own component: scale (2, 1, 1) doubles only the i axis.
    tweenedTform_ = {{rotation.i * scale.x, rotation.j * scale.y, rotation.k * scale.z}, position};
    // Marks the render Transform stale so getRenderTform composes it with the parent's.
    renderTformValid_ = false;
    return true;
}

void SceneObject::endRender() {}

const Transform& SceneObject::getRenderTform() {
    // The parent's render Transform is worked out first, recursively, and each result is cached
    // until the next beginRender clears the flag.
    if (!renderTformValid_) {
        SceneObject* parentObject = getParent() ? getParent()->getObject() : nullptr;
        renderTform_ =
            parentObject ? parentObject->getRenderTform() * tweenedTform_ : tweenedTform_;
        renderTformValid_ = true;
    }
    return renderTform_;
}

void SceneObject::forgetCollisions() {
    for (Collision* record : collisions_) record->holder = nullptr;
    collisions_.clear();
}

void SceneObject::reset() {
    forgetCollisions();
    velocity_.clear();
    previousTform_ = getWorldTform();
}

void SceneObject::beginUpdate(float elapsed) {
    this->elapsed_ = elapsed;
    forgetCollisions();
    update(elapsed);
}

void SceneObject::endUpdate() {
    // An update that took no time has moved nothing: a zero velocity, not a division by 0.
    velocity_ =
        elapsed_ != 0 ? (getWorldPosition() - previousTform_.position) / elapsed_ : Vector();
    previousTform_ = getWorldTform();
}

EmittedChannel* SceneObject::emitSound(EmittableSound* sound) {
    if (!sound) return nullptr;
    EmittedChannel* channel = sound->play3d(getWorldPosition(), velocity_);
    if (channel) keepChannel(channel);
    return channel;
}

void SceneObject::keepChannel(EmittedChannel* channel) {
    // A channel already kept is not listed twice.
    if (std::find(channels_.begin(), channels_.end(), channel) != channels_.end()) return;
    // Null entries are channels moveChannels found finished; reusing them keeps the list from
    // growing.
    auto unused = std::find(channels_.begin(), channels_.end(), nullptr);
    if (unused != channels_.end())
        *unused = channel;
    else
        channels_.push_back(channel);
}

void SceneObject::moveChannels() {
    const Vector position = getWorldPosition();
    for (EmittedChannel*& channel : channels_) {
        if (!channel) continue;
        if (channel->isPlaying())
            channel->set3d(position, velocity_);
        else
            channel = nullptr;
    }
}

SceneObject* SceneObject::copyTree() {
    SceneObject* result = copySubtree();
    // Clearing copy_ afterwards keeps getCopy null outside copyTree.
    forgetCopies();
    return result;
}

SceneObject* SceneObject::copySubtree() {
    copy_ = clone();
    for (Entity* child = getFirstChild(); child; child = child->getNextSibling())
        if (SceneObject* childObject = child->getObject())
            childObject->copySubtree()->setParent(copy_);
    // Copied only after the whole subtree, so every object in it already has its copy_ set when
    // the Animator copy is made.
    if (animator_) copy_->setAnimator(new Animator(*animator_));
    return copy_;
}

void SceneObject::forgetCopies() {
    copy_ = nullptr;
    for (Entity* child = getFirstChild(); child; child = child->getNextSibling())
        if (SceneObject* childObject = child->getObject()) childObject->forgetCopies();
}

Animation SceneObject::takeKeys() {
    Animation taken = keys_;
    keys_ = Animation();
    return taken;
}

void SceneObject::setAnimator(Animator* animator) { this->animator_.reset(animator); }
