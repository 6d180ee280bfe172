/*
 * Checks how an entity's local position, rotation and scale build its local and world transforms,
 * and how the world setters and transform setters split a target back into local values. A shared
 * parent at (10, 0, 0), yawed a quarter turn and scaled (2, 3, 4), serves as the propagation case,
 * and children are attached with setParent. Each axis of the local matrix is the rotated basis
 * axis times its scale, with position held apart. World values are checked after the parent or
 * child moves.
 */
#include "scene3d/entities/pivot.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene_test_support.h"

namespace {

using EntityTransform = SceneTest;

// A parent at (10, 0, 0), turned a quarter by yaw and scaled (2, 3, 4).
Pivot* turnedScaledParent() {
    Pivot* parent = new Pivot;
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalRotation(rotationQuat(0, 90 * degrees, 0));
    parent->setLocalScale({2, 3, 4});
    return parent;
}

Pivot* childOf(Entity* parent) {
    Pivot* child = new Pivot;
    child->setParent(parent);
    return child;
}

TEST_F(EntityTransform, LocalTransformIsRotationTimesScaleAndPosition) {
    Pivot* p = new Pivot;
    p->setLocalRotation(Quat(2, 0, 0, 0));
    // Quat(2, 0, 0, 0) is normalised on storage, to the identity.
    EXPECT_TRUE(near(p->getLocalRotation(), Quat())) << "stored normalised";
    p->setLocalScale({2, 3, 4});
    p->setLocalRotation(rotationQuat(0, 90 * degrees, 0));
    p->setLocalPosition({1, 2, 3});
    const Transform& local = p->getLocalTform();
    // Yaw 90 turns x to +z: i (1, 0, 0) scaled by 2 becomes (0, 0, 2), j stays (0, 3, 0), and k
    // scaled by 4 becomes (-4, 0, 0).
    EXPECT_TRUE(near(local.matrix.i, {0, 0, 2}));
    EXPECT_TRUE(near(local.matrix.j, {0, 3, 0}));
    EXPECT_TRUE(near(local.matrix.k, {-4, 0, 0}));
    EXPECT_TRUE(near(local.position, {1, 2, 3}));
}

TEST_F(EntityTransform, WorldUnderATurnedAndScaledParent) {
    Pivot* parent = turnedScaledParent();
    Pivot* child = childOf(parent);
    child->setLocalPosition({1, 1, 1});
    // (1, 1, 1) under the parent gives (0, 0, 2) + (0, 3, 0) + (-4, 0, 0) = (-4, 3, 2), plus (10,
    // 0, 0) = (6, 3, 2).
    EXPECT_TRUE(near(child->getWorldPosition(), {6, 3, 2}));
    Pivot* grandchild = childOf(child);
    grandchild->setLocalPosition({0, 0, 1});
    // In parent space the grandchild is at (1, 1, 2), which gives (0, 0, 2) + (0, 3, 0) + (-8, 0,
    // 0) + (10, 0, 0) = (2, 3, 2).
    EXPECT_TRUE(near(grandchild->getWorldPosition(), {2, 3, 2}));

    parent->setLocalPosition({0, 100, 0});
    // Moving the parent shifts the parent-space result (-8, 3, 2) by (0, 100, 0).
    EXPECT_TRUE(near(grandchild->getWorldPosition(), {-8, 103, 2})) << "stale after the move";
    child->setLocalPosition({0, 0, 0});
    child->setLocalPosition({0, 1, 0});
    // Parent-space (0, 1, 1) gives (0, 3, 0) + (-4, 0, 0) + (0, 100, 0) = (-4, 103, 0).
    EXPECT_TRUE(near(grandchild->getWorldPosition(), {-4, 103, 0}));
    EXPECT_TRUE(near(child->getWorldPosition(), {0, 103, 0}));
}

// setParent keeps the local position (1, 0, 0), so the world place jumps from (11, 0, 0) to (1, 0,
// 0) under an untransformed parent and as a root.
TEST_F(EntityTransform, ReparentingKeepsTheLocalPlace) {
    Pivot* first = new Pivot;
    first->setLocalPosition({10, 0, 0});
    Pivot* second = new Pivot;
    Pivot* child = childOf(first);
    child->setLocalPosition({1, 0, 0});
    EXPECT_TRUE(near(child->getWorldPosition(), {11, 0, 0}));
    child->setParent(second);
    EXPECT_TRUE(near(child->getWorldPosition(), {1, 0, 0}));
    child->setParent(nullptr);
    EXPECT_TRUE(near(child->getWorldPosition(), {1, 0, 0}));
}

TEST_F(EntityTransform, WorldScaleAndRotationAreProductsOfTheLocalValues) {
    Pivot* parent = turnedScaledParent();
    Pivot* child = childOf(parent);
    child->setLocalScale({0.5f, 1, 2});
    child->setLocalRotation(rotationQuat(30 * degrees, 0, 0));
    // Scale multiplies per axis: (0.5, 1, 2) times (2, 3, 4) gives (1, 3, 8). Rotation is the
    // parent's quaternion times the child's.
    EXPECT_TRUE(near(child->getWorldScale(), {1, 3, 8}));
    EXPECT_TRUE(sameRotation(child->getWorldRotation(),
                             rotationQuat(0, 90 * degrees, 0) * rotationQuat(30 * degrees, 0, 0)));
}

TEST_F(EntityTransform, WorldSettersReachTheWorldValueUnderAnyParent) {
    Pivot* parent = turnedScaledParent();
    Pivot* child = childOf(parent);
    // The child is set first, so its local scale is worked out against the parent's (2, 3, 4),
    // before the parent's own scale changes.
    for (Entity* entity : {static_cast<Entity*>(child), static_cast<Entity*>(parent)}) {
        entity->setWorldPosition({-3, 7, 0.5f});
        EXPECT_TRUE(near(entity->getWorldPosition(), {-3, 7, 0.5f}, 1e-4f));
        const Quat turn = rotationQuat(0.4f, -1.3f, 2.2f);
        entity->setWorldRotation(turn);
        EXPECT_TRUE(sameRotation(entity->getWorldRotation(), turn));
        entity->setWorldScale({6, 6, 6});
        EXPECT_TRUE(near(entity->getWorldScale(), {6, 6, 6}));
    }
    // 6 / 2, 6 / 3 and 6 / 4 from the child's pass. Setting the parent's world values later does
    // not rewrite the child's local ones.
    EXPECT_TRUE(near(child->getLocalScale(), {3, 2, 1.5f})) << "divided by the parent's scale";
}

// A uniform parent scale keeps the composed matrix a rotation times a per-axis scale, so the
// child's local values can represent the target. The wanted scales (3, 0.5, 1.5) divided by 2 give
// local (1.5, 0.25, 0.75).
TEST_F(EntityTransform, WorldTformRoundTripsUnderAUniformlyScaledParent) {
    Pivot* parent = new Pivot;
    parent->setLocalPosition({5, -5, 2});
    parent->setLocalRotation(rotationQuat(0.3f, 0.9f, -0.6f));
    parent->setLocalScale({2, 2, 2});
    Pivot* child = childOf(parent);
    const Matrix turn(rotationQuat(-0.7f, 2.1f, 0.2f));
    const Transform wanted({turn.i * 3, turn.j * 0.5f, turn.k * 1.5f}, {1, 2, 3});
    child->setWorldTform(wanted);
    EXPECT_TRUE(near(child->getWorldTform().matrix, wanted.matrix, 1e-4f));
    EXPECT_TRUE(near(child->getWorldTform().position, wanted.position, 1e-4f));
    EXPECT_TRUE(near(child->getLocalScale(), {1.5f, 0.25f, 0.75f}));
}

// Axis lengths give the scale (2, 3, 0.5), and the normalised axes give back the rotation.
TEST_F(EntityTransform, LocalTformSplitsIntoPositionScaleAndRotation) {
    Pivot* p = new Pivot;
    const Quat turn = rotationQuat(1.0f, -0.5f, 0.25f);
    const Matrix r(turn);
    p->setLocalTform(Transform({r.i * 2, r.j * 3, r.k * 0.5f}, {4, 5, 6}));
    EXPECT_TRUE(near(p->getLocalPosition(), {4, 5, 6}));
    EXPECT_TRUE(near(p->getLocalScale(), {2, 3, 0.5f}));
    EXPECT_TRUE(sameRotation(p->getLocalRotation(), turn));
}

} // namespace
