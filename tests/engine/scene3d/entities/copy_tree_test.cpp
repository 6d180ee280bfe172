/*
 * Checks copyTree on pivot subtrees. The copy is a new parentless root, placed last in the root
 * list, with the same depth-first names and local positions. Each object's settings and concrete
 * class carry over, and a plain SceneObject stays plain. The copy does not take the source's
 * velocity, collisions, own position keys, captured render state or playing mode. An animator is
 * rebuilt over the copied objects, and any animated object outside the copied subtree is left out.
 * named builds tagged pivots and describe flattens a tree so the two trees can be compared element
 * by element.
 */
#include "scene3d/animation/animator.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene3d/world/world.h"
#include "scene_test_support.h"

#include <string>
#include <vector>

namespace {

using CopyTree = SceneTest;

// A nullptr parent makes the pivot a root. The position is set after the parent, so it is local to
// that parent.
Pivot* named(const char* name, Entity* parent, const Vector& position) {
    Pivot* p = new Pivot;
    p->setName(name);
    p->setParent(parent);
    p->setLocalPosition(position);
    return p;
}

// The names of a subtree, depth first, with their local positions.
void describe(Entity* entity, std::vector<std::string>& names, std::vector<Vector>& positions) {
    // Pre-order: the entity comes before each of its child subtrees, which follow in sibling
    // order.
    names.push_back(entity->getName());
    positions.push_back(entity->getLocalPosition());
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        describe(child, names, positions);
}

// top, turned by rotationQuat(0, 1, 0), holds arm (with hand), a plain SceneObject and leg. arm
// gets a non-default value for each setting so every one of them must be copied.
TEST_F(CopyTree, ACopiedSubtreeKeepsItsShape) {
    Pivot* top = named("top", nullptr, {1, 0, 0});
    top->setLocalRotation(rotationQuat(0, 1, 0));
    Pivot* arm = named("arm", top, {0, 2, 0});
    named("hand", arm, {0, 0, 3});
    SceneObject* plain = new SceneObject;
    plain->setName("plain");
    plain->setParent(top);
    named("leg", top, {0, -2, 0});
    arm->setCollisionType(7);
    arm->setOrder(-3);
    arm->setRadius({2, 3, 2});
    arm->setBox({{-2, -2, -2}, {2, 2, 2}});
    arm->setPickMode(2);
    arm->setObscurer(true);
    arm->setVisible(false);

    SceneObject* copy = top->copyTree();
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(Entity::getLastRoot(), copy);
    EXPECT_NE(dynamic_cast<Pivot*>(copy), nullptr);

    std::vector<std::string> originalNames, copyNames;
    std::vector<Vector> originalPositions, copyPositions;
    describe(top, originalNames, originalPositions);
    describe(copy, copyNames, copyPositions);
    EXPECT_EQ(copyNames, (std::vector<std::string>{"top", "arm", "hand", "plain", "leg"}));
    EXPECT_EQ(copyNames, originalNames);
    for (size_t index = 0; index < copyPositions.size(); ++index)
        EXPECT_TRUE(near(copyPositions[index], originalPositions[index])) << copyNames[index];

    // The copy's first child is arm's copy; getObject takes the Entity down to its SceneObject.
    SceneObject* armCopy = copy->getFirstChild()->getObject();
    EXPECT_NE(armCopy, arm);
    // hand's world position depends on top's rotation and on every offset above it, so matching it
    // shows the whole chain of local values was copied.
    EXPECT_TRUE(near(armCopy->getFirstChild()->getWorldPosition(),
                     arm->getFirstChild()->getWorldPosition()));
    EXPECT_EQ(armCopy->getCollisionType(), 7);
    EXPECT_EQ(armCopy->getOrder(), -3);
    EXPECT_TRUE(near(armCopy->getRadius(), {2, 3, 2}));
    EXPECT_TRUE(near(armCopy->getBox().maximum, {2, 2, 2}));
    EXPECT_EQ(armCopy->getPickMode(), 2);
    EXPECT_TRUE(armCopy->isObscurer());
    EXPECT_FALSE(armCopy->isVisible());
    EXPECT_NE(dynamic_cast<Pivot*>(armCopy), nullptr);
    EXPECT_EQ(dynamic_cast<Pivot*>(armCopy->getNextSibling()), nullptr)
        << "a plain object copies as a plain object";
    // The copy pointer used while copying is cleared once copyTree returns.
    EXPECT_EQ(top->getCopy(), nullptr) << "copy pointers are only for the copying";
}

// p gets a position key and a capture, then is moved to (5, 0, 0) inside an update, which gives it
// motion to lose. The copy has zero velocity, no collisions and no keys, and its previous
// transform is where it stands. beginRender(0.5) yields (5, 0, 0) because the copy never captured.
TEST_F(CopyTree, CopiesStartWithoutTheSourcesState) {
    Pivot* p = new Pivot;
    p->getKeys().setPositionKey(0, {1, 1, 1});
    p->capture();
    p->setLocalPosition({0, 0, 0});
    p->beginUpdate(1);
    p->setLocalPosition({5, 0, 0});
    p->endUpdate();
    Collision hit;
    hit.holder = p;
    p->addCollision(&hit);

    SceneObject* copy = p->copyTree();
    EXPECT_TRUE(near(copy->getVelocity(), {0, 0, 0}));
    EXPECT_TRUE(copy->getCollisions().empty());
    EXPECT_EQ(copy->getKeys().hasPositionKeys(), 0);
    EXPECT_TRUE(near(copy->getPreviousTform().position, {5, 0, 0}));
    copy->beginRender(0.5f);
    EXPECT_TRUE(near(copy->getRenderTform().position, {5, 0, 0})) << "never captured";
    // hit lives on the stack, so p must drop it before the test returns.
    p->forgetCollisions();
}

// bone's keys run from (0, 0, 0) at frame 0 to (10, 0, 0) at frame 10. After update(3) the
// original sits at (3, 0, 0). The copied animator is set to time 6 and moves only boneCopy, to (6,
// 0, 0). The original's own update(1) then moves bone to (4, 0, 0).
TEST_F(CopyTree, TheAnimatorIsRemappedOntoTheCopies) {
    Pivot* top = named("top", nullptr, {0, 0, 0});
    Pivot* bone = named("bone", top, {0, 0, 0});
    bone->getKeys().setPositionKey(0, {0, 0, 0});
    bone->getKeys().setPositionKey(10, {10, 0, 0});
    top->setAnimator(new Animator(top, 10));
    top->getAnimator()->animate(Animator::loop, 1, 0, 0);
    top->getAnimator()->update(3);

    SceneObject* copy = top->copyTree();
    Animator* copied = copy->getAnimator();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, top->getAnimator());
    SceneObject* boneCopy = copy->getFirstChild()->getObject();
    EXPECT_EQ(copied->getObjects(), (std::vector<SceneObject*>{copy, boneCopy}));
    EXPECT_EQ(copied->getMode(), Animator::stopped) << "the copy does not play on";
    EXPECT_EQ(copied->getSequenceCount(), 1);

    copied->setTime(6, 0);
    EXPECT_TRUE(near(boneCopy->getLocalPosition(), {6, 0, 0})) << "the keys are shared";
    EXPECT_TRUE(near(bone->getLocalPosition(), {3, 0, 0})) << "the original is not touched";
    top->getAnimator()->update(1);
    EXPECT_TRUE(near(bone->getLocalPosition(), {4, 0, 0}));
    EXPECT_TRUE(near(boneCopy->getLocalPosition(), {6, 0, 0}));
}

// inner's animator covers inner and outsider, and outsider was already copied by its own copyTree
// call. Copying top must not pick up that unrelated copy, which leaves only inner's copy in the
// rebuilt animator.
TEST_F(CopyTree, AnimatedObjectsOutsideTheSubtreeAreLeftOut) {
    Pivot* outsider = named("outsider", nullptr, {0, 0, 0});
    Pivot* top = named("top", nullptr, {0, 0, 0});
    Pivot* inner = named("inner", top, {0, 0, 0});
    inner->setAnimator(new Animator(std::vector<SceneObject*>{inner, outsider}, 5));
    outsider->copyTree();

    SceneObject* copy = top->copyTree();
    Animator* copied = copy->getFirstChild()->getObject()->getAnimator();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getObjects(), (std::vector<SceneObject*>{copy->getFirstChild()->getObject()}))
        << "an outsider's copy is not one this copy made";
}

} // namespace
