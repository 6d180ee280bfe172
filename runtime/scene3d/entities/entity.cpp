/*
 * Keeps each entity on one doubly linked sibling list, either its parent's or the shared root
 * list. Local and world Transforms are derived lazily from the stored position, scale and
 * rotation. A local change sets the local stale bit and marks the subtree's world caches stale,
 * and each getter rebuilds its cache only while its bit is set. The world setters turn a wanted
 * world value into the local one under the current parent.
 */
#include "scene3d/entities/entity.h"

#include "scene3d/geometry/matrix_to_quat.h"

namespace {

Vector timesEach(const Vector& a, const Vector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vector dividedEach(const Vector& a, const Vector& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

} // namespace

Entity::Entity() { append(); }

// Both stale bits are set, so the copy builds its Transforms from the copied local values at first
// use. The links are not copied.
Entity::Entity(const Entity& source)
    : visible_(source.visible_), enabled_(source.enabled_), name_(source.name_),
      stale_(localStale | worldStale), localRotation_(source.localRotation_),
      localPosition_(source.localPosition_), localScale_(source.localScale_) {
    append();
}

Entity::~Entity() {
    // Each child's own destructor takes it out of this list.
    while (firstChild_) delete firstChild_;
    // parent_ still names the parent here, so unlink edits the right list.
    unlink();
}

void Entity::append() {
    // These are references to the list heads, the parent's child list or the static root list, so
    // one piece of code edits either kind of list.
    Entity*& first = parent_ ? parent_->firstChild_ : firstRoot;
    Entity*& last = parent_ ? parent_->lastChild_ : lastRoot;
    prevSibling_ = last;
    nextSibling_ = nullptr;
    if (last)
        last->nextSibling_ = this;
    else
        first = this;
    last = this;
}

void Entity::unlink() {
    Entity*& first = parent_ ? parent_->firstChild_ : firstRoot;
    Entity*& last = parent_ ? parent_->lastChild_ : lastRoot;
    if (prevSibling_)
        prevSibling_->nextSibling_ = nextSibling_;
    else
        first = nextSibling_;
    if (nextSibling_)
        nextSibling_->prevSibling_ = prevSibling_;
    else
        last = prevSibling_;
    prevSibling_ = nextSibling_ = nullptr;
}

void Entity::setParent(Entity* newParent) {
    if (newParent == parent_) return;
    // This runs while parent_ still names the old parent, because unlink picks its list from
    // parent_. append then uses the new parent.
    unlink();
    parent_ = newParent;
    append();
    // The local Transform is unchanged, but the world one depends on the parent, so it and the
    // subtree's go stale.
    invalidateWorld();
}

void Entity::invalidateWorld() {
    if (stale_ & worldStale) return;
    stale_ |= worldStale;
    for (Entity* child = firstChild_; child; child = child->nextSibling_) child->invalidateWorld();
}

void Entity::enumVisible(std::vector<SceneObject*>& out) {
    if (!visible_) return;
    if (SceneObject* object = getObject()) out.push_back(object);
    for (Entity* child = firstChild_; child; child = child->nextSibling_) child->enumVisible(out);
}

void Entity::enumEnabled(std::vector<SceneObject*>& out) {
    if (!enabled_) return;
    if (SceneObject* object = getObject()) out.push_back(object);
    for (Entity* child = firstChild_; child; child = child->nextSibling_) child->enumEnabled(out);
}

void Entity::localChanged() {
    stale_ |= localStale;
    invalidateWorld();
}

void Entity::setLocalPosition(const Vector& position) {
    localPosition_ = position;
    localChanged();
}

void Entity::setLocalScale(const Vector& scale) {
    localScale_ = scale;
    localChanged();
}

void Entity::setLocalRotation(const Quat& rotation) {
    localRotation_ = rotation.normalized();
    localChanged();
}

void Entity::setLocalTform(const Transform& tform) {
    localPosition_ = tform.position;
    // For example, axes of lengths 2, 1 and 3 give the scale (2, 1, 3).
    localScale_ = {tform.matrix.i.length(), tform.matrix.j.length(), tform.matrix.k.length()};
    localRotation_ = matrixToQuat(tform.matrix);
    localChanged();
}

const Transform& Entity::getLocalTform() const {
    if (stale_ & localStale) {
        const Matrix rotation(localRotation_);
        // Each rotated axis is scaled by its own component. For example, the identity rotation
        // with scale (2, 1, 1) gives i = (2, 0, 0).
        localTform_.matrix = {rotation.i * localScale_.x, rotation.j * localScale_.y,
                              rotation.k * localScale_.z};
        localTform_.position = localPosition_;
        stale_ &= ~localStale;
    }
    return localTform_;
}

const Transform& Entity::getWorldTform() const {
    if (stale_ & worldStale) {
        // The recursion climbs the ancestors, and each one returns its cache while that is fresh.
        worldTform_ = parent_ ? parent_->getWorldTform() * getLocalTform() : getLocalTform();
        stale_ &= ~worldStale;
    }
    return worldTform_;
}

Vector Entity::getWorldScale() const {
    // Recomputed on every call, since it has no cache.
    return parent_ ? timesEach(parent_->getWorldScale(), localScale_) : localScale_;
}

Quat Entity::getWorldRotation() const {
    return parent_ ? parent_->getWorldRotation() * localRotation_ : localRotation_;
}

void Entity::setWorldPosition(const Vector& position) {
    // The inverse of the parent's world Transform maps the world point into the parent's space.
    setLocalPosition(parent_ ? parent_->getWorldTform().inverse().transformPoint(position)
                             : position);
}

void Entity::setWorldScale(const Vector& scale) {
    // Per component, for example a wanted (4, 4, 4) under a parent scale of (2, 1, 4) stores (2,
    // 4, 1).
    setLocalScale(parent_ ? dividedEach(scale, parent_->getWorldScale()) : scale);
}

void Entity::setWorldRotation(const Quat& rotation) {
    // The conjugate undoes the parent's rotation, because stored rotations are normalised.
    setLocalRotation(parent_ ? parent_->getWorldRotation().conjugate() * rotation : rotation);
}

void Entity::setWorldTform(const Transform& tform) {
    // setLocalTform then splits the result back into position, scale and rotation.
    setLocalTform(parent_ ? parent_->getWorldTform().inverse() * tform : tform);
}
