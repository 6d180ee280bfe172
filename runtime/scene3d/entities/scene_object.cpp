#include "scene3d/entities/scene_object.h"

#include "scene3d/animation/animator.h"
#include "scene3d/geometry/interpolation.h"
#include "scene3d/geometry/matrix.h"
#include "scene3d/world/world.h"

#include <algorithm>

SceneObject::SceneObject() { reset(); }

SceneObject::SceneObject(const SceneObject& source)
    : Entity(source), collisionType(source.collisionType), order(source.order),
      radius(source.radius), box(source.box), pickMode(source.pickMode), obscurer(source.obscurer),
      previousTform(getWorldTform()) {}

SceneObject::~SceneObject() {
    animator.reset();
    while (!animatedBy.empty()) animatedBy.back()->forgetObject(this);
    for (Collision* record : namingCollisions_) record->entity = nullptr;
    velocity.clear();
    const Vector position = getWorldPosition();
    for (EmittedChannel* channel : channels)
        if (channel && channel->isPlaying()) channel->set3d(position, velocity);
}

SceneObject* SceneObject::clone() { return new SceneObject(*this); }

bool SceneObject::collide(const Ray&, float, CollisionInfo*, const Transform&) { return false; }

void SceneObject::capture() {
    capturedPosition = getLocalPosition();
    capturedScale = getLocalScale();
    capturedRotation = getLocalRotation();
    captured = true;
}

void SceneObject::update(float elapsed) {
    if (animator) animator->update(elapsed);
}

bool SceneObject::beginRender(float tween) {
    moveChannels();
    if (tween == 1 || !captured) {
        renderTform = getWorldTform();
        renderTformValid = true;
        return true;
    }
    const Vector position = interpolateLinear(capturedPosition, getLocalPosition(), tween);
    const Vector scale = interpolateLinear(capturedScale, getLocalScale(), tween);
    const Matrix rotation(interpolateRotation(capturedRotation, getLocalRotation(), tween));
    tweenedTform = {{rotation.i * scale.x, rotation.j * scale.y, rotation.k * scale.z}, position};
    renderTformValid = false;
    return true;
}

void SceneObject::endRender() {}

const Transform& SceneObject::getRenderTform() {
    if (!renderTformValid) {
        SceneObject* parentObject = getParent() ? getParent()->getObject() : nullptr;
        renderTform = parentObject ? parentObject->getRenderTform() * tweenedTform : tweenedTform;
        renderTformValid = true;
    }
    return renderTform;
}

void SceneObject::reset() {
    collisions.clear();
    velocity.clear();
    previousTform = getWorldTform();
}

void SceneObject::beginUpdate(float elapsed) {
    this->elapsed = elapsed;
    collisions.clear();
    update(elapsed);
}

void SceneObject::endUpdate() {
    // An update that took no time has moved nothing: a zero velocity, not a division by 0.
    velocity = elapsed != 0 ? (getWorldPosition() - previousTform.position) / elapsed : Vector();
    previousTform = getWorldTform();
}

EmittedChannel* SceneObject::emitSound(EmittableSound* sound) {
    if (!sound) return nullptr;
    EmittedChannel* channel = sound->play3d(getWorldPosition(), velocity);
    if (channel) keepChannel(channel);
    return channel;
}

void SceneObject::keepChannel(EmittedChannel* channel) {
    if (std::find(channels.begin(), channels.end(), channel) != channels.end()) return;
    auto unused = std::find(channels.begin(), channels.end(), nullptr);
    if (unused != channels.end())
        *unused = channel;
    else
        channels.push_back(channel);
}

void SceneObject::moveChannels() {
    const Vector position = getWorldPosition();
    for (EmittedChannel*& channel : channels) {
        if (!channel) continue;
        if (channel->isPlaying())
            channel->set3d(position, velocity);
        else
            channel = nullptr;
    }
}

SceneObject* SceneObject::copyTree() {
    SceneObject* result = copySubtree();
    forgetCopies();
    return result;
}

SceneObject* SceneObject::copySubtree() {
    copy = clone();
    for (Entity* child = getFirstChild(); child; child = child->getNextSibling())
        if (SceneObject* childObject = child->getObject())
            childObject->copySubtree()->setParent(copy);
    if (animator) copy->setAnimator(new Animator(*animator));
    return copy;
}

void SceneObject::forgetCopies() {
    copy = nullptr;
    for (Entity* child = getFirstChild(); child; child = child->getNextSibling())
        if (SceneObject* childObject = child->getObject()) childObject->forgetCopies();
}

Animation SceneObject::takeKeys() {
    Animation taken = keys;
    keys = Animation();
    return taken;
}

void SceneObject::setAnimator(Animator* animator) { this->animator.reset(animator); }
