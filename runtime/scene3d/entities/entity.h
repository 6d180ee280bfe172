#pragma once

#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/transform.h"
#include "scene3d/geometry/vector.h"

#include <string>
#include <vector>

class Camera;
class Light;
class Listener;
class Mirror;
class Model;
class SceneObject;

// A node of the one scene tree: a parent, ordered children, a name, visible and enabled
// flags, and local position, scale and rotation from which the local and world Transforms
// are derived on demand. Entities without a parent sit, in order of arrival, on the root
// list. An entity owns its children: deleting it deletes them first, in child order.
// Its kind is found only through the cast operations, never through run-time type tests.
class Entity {
public:
    // Made as the last root; the creating code then places it with setParent.
    Entity();
    // What every clone starts from: flags, name and local values, not the links. The copy
    // is the last root.
    Entity(const Entity& source);
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();

    // A new entity of the same class with the same settings, appended to the root list.
    virtual Entity* clone() = 0;
    virtual SceneObject* getObject() { return nullptr; }
    virtual Camera* getCamera() { return nullptr; }
    virtual Light* getLight() { return nullptr; }
    virtual Model* getModel() { return nullptr; }
    virtual Mirror* getMirror() { return nullptr; }
    virtual Listener* getListener() { return nullptr; }

    // Moves the entity to the end of the parent's children (the root list for null); no
    // effect for its current parent. The local values are kept, so the entity keeps its
    // place relative to its parent, not in the world.
    void setParent(Entity* parent);
    Entity* getParent() const { return parent_; }
    Entity* getFirstChild() const { return firstChild_; }
    Entity* getLastChild() const { return lastChild_; }
    Entity* getNextSibling() const { return nextSibling_; }
    Entity* getPrevSibling() const { return prevSibling_; }
    static Entity* getFirstRoot() { return firstRoot; }
    static Entity* getLastRoot() { return lastRoot; }

    void setVisible(bool visible) { this->visible_ = visible; }
    bool isVisible() const { return visible_; }
    void setEnabled(bool enabled) { this->enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setName(const std::string& name) { this->name_ = name; }
    std::string getName() const { return name_; }

    // Appends the scene objects of the subtree, parent before children, skipping the whole
    // subtree of an entity whose flag is clear.
    void enumVisible(std::vector<SceneObject*>& out);
    void enumEnabled(std::vector<SceneObject*>& out);

    void setLocalPosition(const Vector& position);
    void setLocalScale(const Vector& scale);
    // Stored normalised.
    void setLocalRotation(const Quat& rotation);
    // Position as given, scale = the lengths of the axes, rotation from the orthonormalised
    // axes.
    void setLocalTform(const Transform& tform);
    const Vector& getLocalPosition() const { return localPosition_; }
    const Vector& getLocalScale() const { return localScale_; }
    const Quat& getLocalRotation() const { return localRotation_; }
    const Transform& getLocalTform() const;

    // The parent's world Transform times the local one; cached until a local value of
    // the entity or of an ancestor changes, or the entity moves to another parent.
    const Transform& getWorldTform() const;
    Vector getWorldPosition() const { return getWorldTform().position; }
    // The products of the local values up the chain; rotation is ignored in the scale, so
    // under a non-uniformly scaled ancestor they differ from the world Transform's shear.
    Vector getWorldScale() const;
    Quat getWorldRotation() const;

    // Each stores the local value that gives the entity the world value under its
    // current parent.
    void setWorldPosition(const Vector& position);
    void setWorldScale(const Vector& scale);
    void setWorldRotation(const Quat& rotation);
    void setWorldTform(const Transform& tform);

private:
    enum StaleBits : unsigned { localStale = 1, worldStale = 2 };

    void append();
    void unlink();
    void localChanged();
    // Marks the world caches of the subtree stale; stops where one already is, which the
    // invariant "a stale world cache has stale descendants" makes safe.
    void invalidateWorld();

    Entity* nextSibling_ = nullptr;
    Entity* prevSibling_ = nullptr;
    Entity* parent_ = nullptr;
    Entity* firstChild_ = nullptr;
    Entity* lastChild_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    std::string name_;
    mutable unsigned stale_ = 0;
    Quat localRotation_;
    Vector localPosition_;
    Vector localScale_{1, 1, 1};
    mutable Transform localTform_;
    mutable Transform worldTform_;

    static inline Entity* firstRoot = nullptr;
    static inline Entity* lastRoot = nullptr;
};
