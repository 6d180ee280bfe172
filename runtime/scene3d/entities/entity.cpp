#include "scene3d/entities/entity.h"

#include "scene3d/geometry/matrix_to_quat.h"

namespace {

Vector timesEach(const Vector& a, const Vector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vector dividedEach(const Vector& a, const Vector& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

} // namespace

Entity::Entity() { append(); }

Entity::Entity(const Entity& source)
    : visible(source.visible), enabled(source.enabled), name(source.name),
      stale(localStale | worldStale), localRotation(source.localRotation),
      localPosition(source.localPosition), localScale(source.localScale) {
    append();
}

Entity::~Entity() {
    // Each child's own destructor takes it out of this list.
    while (firstChild) delete firstChild;
    unlink();
}

void Entity::append() {
    Entity*& first = parent ? parent->firstChild : firstRoot;
    Entity*& last = parent ? parent->lastChild : lastRoot;
    prevSibling = last;
    nextSibling = nullptr;
    if (last)
        last->nextSibling = this;
    else
        first = this;
    last = this;
}

void Entity::unlink() {
    Entity*& first = parent ? parent->firstChild : firstRoot;
    Entity*& last = parent ? parent->lastChild : lastRoot;
    if (prevSibling)
        prevSibling->nextSibling = nextSibling;
    else
        first = nextSibling;
    if (nextSibling)
        nextSibling->prevSibling = prevSibling;
    else
        last = prevSibling;
    prevSibling = nextSibling = nullptr;
}

void Entity::setParent(Entity* newParent) {
    if (newParent == parent) return;
    unlink();
    parent = newParent;
    append();
    invalidateWorld();
}

void Entity::invalidateWorld() {
    if (stale & worldStale) return;
    stale |= worldStale;
    for (Entity* child = firstChild; child; child = child->nextSibling) child->invalidateWorld();
}

void Entity::enumVisible(std::vector<SceneObject*>& out) {
    if (!visible) return;
    if (SceneObject* object = getObject()) out.push_back(object);
    for (Entity* child = firstChild; child; child = child->nextSibling) child->enumVisible(out);
}

void Entity::enumEnabled(std::vector<SceneObject*>& out) {
    if (!enabled) return;
    if (SceneObject* object = getObject()) out.push_back(object);
    for (Entity* child = firstChild; child; child = child->nextSibling) child->enumEnabled(out);
}

void Entity::localChanged() {
    stale |= localStale;
    invalidateWorld();
}

void Entity::setLocalPosition(const Vector& position) {
    localPosition = position;
    localChanged();
}

void Entity::setLocalScale(const Vector& scale) {
    localScale = scale;
    localChanged();
}

void Entity::setLocalRotation(const Quat& rotation) {
    localRotation = rotation.normalized();
    localChanged();
}

void Entity::setLocalTform(const Transform& tform) {
    localPosition = tform.position;
    localScale = {tform.matrix.i.length(), tform.matrix.j.length(), tform.matrix.k.length()};
    localRotation = matrixToQuat(tform.matrix);
    localChanged();
}

const Transform& Entity::getLocalTform() const {
    if (stale & localStale) {
        const Matrix rotation(localRotation);
        localTform.matrix = {rotation.i * localScale.x, rotation.j * localScale.y,
                             rotation.k * localScale.z};
        localTform.position = localPosition;
        stale &= ~localStale;
    }
    return localTform;
}

const Transform& Entity::getWorldTform() const {
    if (stale & worldStale) {
        worldTform = parent ? parent->getWorldTform() * getLocalTform() : getLocalTform();
        stale &= ~worldStale;
    }
    return worldTform;
}

Vector Entity::getWorldScale() const {
    return parent ? timesEach(parent->getWorldScale(), localScale) : localScale;
}

Quat Entity::getWorldRotation() const {
    return parent ? parent->getWorldRotation() * localRotation : localRotation;
}

void Entity::setWorldPosition(const Vector& position) {
    setLocalPosition(parent ? parent->getWorldTform().inverse().transformPoint(position)
                            : position);
}

void Entity::setWorldScale(const Vector& scale) {
    setLocalScale(parent ? dividedEach(scale, parent->getWorldScale()) : scale);
}

void Entity::setWorldRotation(const Quat& rotation) {
    setLocalRotation(parent ? parent->getWorldRotation().conjugate() * rotation : rotation);
}

void Entity::setWorldTform(const Transform& tform) {
    setLocalTform(parent ? parent->getWorldTform().inverse() * tform : tform);
}
