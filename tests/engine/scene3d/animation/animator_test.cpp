/*
 * Tests an Animator built over a pivot hierarchy. It is driven through the root pivot's
 * beginUpdate, and the tests read back its time, speed and mode and the poses it writes into each
 * object's local position and rotation. Building an animator collects its objects and moves their
 * current keys into sequence 0. addSequence, extractSequence and loadSequence append further
 * sequences, which animate and setTime then pick by index. Time moves only after animate, and a
 * transition first blends from the present pose before play begins. The last tests delete objects
 * under a live animator and expect its object list to shrink to match.
 */
#include "scene3d/animation/animator.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene_test_support.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// A pivot with a child and a grandchild, animated over 10 frames: the pivot moves from
// (0, 0, 0) to (10, 0, 0), the child turns a quarter by yaw, the grandchild has no keys.
class Animators : public SceneTest {
protected:
    // Keys are set before the Animator is built because its constructor moves each object's
    // current keys into sequence 0, as the first test checks. The 10 is that sequence's frame
    // count.
    void SetUp() override {
        top = makePivot("top", nullptr);
        child = makePivot("child", top);
        grandchild = makePivot("grandchild", child);
        top->getKeys().setPositionKey(0, {0, 0, 0});
        top->getKeys().setPositionKey(10, {10, 0, 0});
        child->getKeys().setRotationKey(0, Quat());
        child->getKeys().setRotationKey(10, rotationQuat(0, 90 * degrees, 0));
        animator = new Animator(top, 10);
        top->setAnimator(animator);
    }

    // Creates a named pivot under parent, or at the root for nullptr. The names matter to
    // loadSequence, which matches objects by them.
    static Pivot* makePivot(const char* name, Entity* parent) {
        Pivot* p = new Pivot;
        p->setName(name);
        p->setParent(parent);
        return p;
    }

    // Runs the root pivot's update steps times, and the animator advances with it. At speed 1 each
    // call moves time by elapsed frames, so advance(1, 12) reaches 12 before any wrapping.
    void advance(float elapsed, int steps) {
        for (int step = 0; step < steps; ++step) top->beginUpdate(elapsed);
    }

    float topX() const { return top->getLocalPosition().x; }

    Pivot* top = nullptr;
    Pivot* child = nullptr;
    Pivot* grandchild = nullptr;
    Animator* animator = nullptr;
};

// second is attached after the fixture's animator was built, so only the new animator sees it. It
// comes after grandchild: a child's whole subtree precedes that child's next sibling.
TEST_F(Animators, TakeTheirObjectsDepthFirstAndTheirKeys) {
    Pivot* second = makePivot("second", top);
    Animator depthFirst(top, 4);
    EXPECT_EQ(depthFirst.getObjects(), (std::vector<SceneObject*>{top, child, grandchild, second}));
    EXPECT_EQ(animator->getObjects(), (std::vector<SceneObject*>{top, child, grandchild}));
    EXPECT_EQ(animator->getSequenceCount(), 1);
    EXPECT_EQ(animator->getMode(), Animator::stopped);
    EXPECT_EQ(animator->getLength(), 0) << "nothing plays until Animate";
    EXPECT_EQ(top->getKeys().hasPositionKeys(), 0) << "the sequence took the keys";
    EXPECT_EQ(child->getKeys().hasRotationKeys(), 0);
}

TEST_F(Animators, LoopWrapsTime) {
    animator->animate(Animator::loop, 1, 0, 0);
    EXPECT_EQ(animator->getLength(), 10);
    // Twelve updates of 1 reach 12, which wraps by the length 10 to 2. The pivot is then 2/10 of
    // the way to x = 10, and the child 2/10 through its 90 degree turn, which is 18 degrees.
    advance(1, 12);
    EXPECT_FLOAT_EQ(animator->getTime(), 2);
    EXPECT_NEAR(topX(), 2, 1e-5f);
    EXPECT_TRUE(sameRotation(child->getLocalRotation(), rotationQuat(0, 18 * degrees, 0)));
    EXPECT_TRUE(near(grandchild->getLocalPosition(), {0, 0, 0})) << "no keys: left alone";
    // From time 2, a step of -3 gives -1, which wraps up to 9.
    advance(-3, 1);
    EXPECT_FLOAT_EQ(animator->getTime(), 9) << "backwards wraps too";
}

TEST_F(Animators, PingPongTurnsAtEitherEnd) {
    animator->animate(Animator::pingPong, 1, 0, 0);
    // One step of 12 overshoots the end 10 by 2, so time reflects to 10 - 2 = 8 and the speed
    // turns negative.
    advance(12, 1);
    EXPECT_FLOAT_EQ(animator->getTime(), 8);
    EXPECT_FLOAT_EQ(animator->getSpeed(), -1);
    // 8 - 8 lands exactly on 0, which does not yet turn the speed. The next step, to -1, reflects
    // to 1.
    advance(8, 1);
    EXPECT_FLOAT_EQ(animator->getTime(), 0);
    EXPECT_FLOAT_EQ(animator->getSpeed(), -1);
    advance(1, 1);
    EXPECT_FLOAT_EQ(animator->getTime(), 1);
    EXPECT_FLOAT_EQ(animator->getSpeed(), 1) << "turned on crossing below 0";
    EXPECT_NEAR(topX(), 1, 1e-5f);
}

TEST_F(Animators, OneShotStopsAtTheEnd) {
    animator->animate(Animator::oneShot, 1, 0, 0);
    // Steps of 4 reach 4, 8 and then 12, which clamps to the length 10 and stops playing.
    advance(4, 3);
    EXPECT_FLOAT_EQ(animator->getTime(), 10);
    EXPECT_EQ(animator->getMode(), Animator::stopped);
    EXPECT_NEAR(topX(), 10, 1e-5f);

    // At speed -1 play starts from 10. Three steps of 3 reach 1 while still playing, and the
    // fourth would reach -2, so it clamps to 0.
    animator->animate(Animator::oneShot, -1, 0, 0);
    EXPECT_FLOAT_EQ(animator->getTime(), 10) << "backwards starts at the end";
    advance(3, 3);
    EXPECT_EQ(animator->getMode(), Animator::oneShot);
    advance(3, 1);
    EXPECT_FLOAT_EQ(animator->getTime(), 0);
    EXPECT_EQ(animator->getMode(), Animator::stopped);
    EXPECT_NEAR(topX(), 0, 1e-5f);
}

TEST_F(Animators, TransitionBlendsFromThePoseThenPlays) {
    top->setLocalPosition({50, 0, 0});
    // Transition 4 blends over four update frames from the current pose, x = 50, toward frame 0 of
    // the sequence. Time stays at 0 throughout the blend.
    animator->animate(Animator::loop, 1, 0, 4);
    EXPECT_EQ(animator->getMode(), Animator::loop | Animator::transitionFlag);
    EXPECT_NEAR(topX(), 50, 1e-5f) << "nothing moves before the first update";
    // After two of four frames, halfway from 50 to frame 0's x = 0 gives 25. The child's frame 0
    // rotation is the identity, so that is where it sits.
    advance(1, 2);
    EXPECT_NEAR(topX(), 25, 1e-4f);
    EXPECT_TRUE(sameRotation(child->getLocalRotation(), Quat()));
    advance(1, 1);
    EXPECT_NE(animator->getMode(), Animator::stopped);
    EXPECT_FLOAT_EQ(animator->getTime(), 0);
    // The fourth frame finishes the blend and also spends its elapsed 1 on playing, so both the
    // time and x become 1.
    advance(1, 1);
    EXPECT_EQ(animator->getMode(), Animator::loop);
    EXPECT_FLOAT_EQ(animator->getTime(), 1) << "plays on in the update that ends the blend";
    EXPECT_NEAR(topX(), 1, 1e-5f);
}

TEST_F(Animators, TransitionIntoAStillPoseStops) {
    top->setLocalPosition({50, 0, 0});
    // At negative speed the blend heads for frame 10, where x = 10. After 1 of 2 frames that gives
    // 50 + (10 - 50) / 2 = 30.
    animator->animate(Animator::loop, -1, 0, 2);
    advance(1, 1);
    EXPECT_NEAR(topX(), 30, 1e-4f) << "toward the end pose, for negative speed";
    // A new transition starts from the present pose, x = 30, and heads toward frame 0. With mode
    // stopped it ends there and stays.
    animator->animate(Animator::stopped, 1, 0, 2);
    advance(2, 1);
    EXPECT_EQ(animator->getMode(), Animator::stopped);
    EXPECT_NEAR(topX(), 0, 1e-5f);
}

TEST_F(Animators, AnimateWithoutSpeedPosesOrFreezes) {
    animator->animate(Animator::loop, 1, 0, 0);
    advance(3, 1);
    // Speed 0 with mode stopped freezes the current time and pose rather than reposing.
    animator->animate(Animator::stopped, 0, 0, 0);
    EXPECT_EQ(animator->getMode(), Animator::stopped);
    advance(3, 1);
    EXPECT_FLOAT_EQ(animator->getTime(), 3) << "frozen where it was";
    EXPECT_NEAR(topX(), 3, 1e-5f);

    // A nonzero speed with mode stopped poses at the start frame at once, without waiting for an
    // update.
    animator->animate(Animator::stopped, 1, 0, 0);
    EXPECT_EQ(animator->getMode(), Animator::stopped);
    EXPECT_NEAR(topX(), 0, 1e-5f) << "posed at frame 0";
    animator->animate(Animator::loop, 0, 0, 0);
    EXPECT_EQ(animator->getMode(), Animator::stopped) << "no speed, no playing";

    // Only sequence 0 exists, so indices 1 and -1 are out of range and neither call starts
    // playing.
    animator->animate(Animator::loop, 1, 1, 0);
    animator->animate(Animator::loop, 1, -1, 0);
    EXPECT_EQ(animator->getMode(), Animator::stopped) << "unknown sequences change nothing";
}

TEST_F(Animators, SetTimeWrapsAndStops) {
    animator->animate(Animator::loop, 1, 0, 0);
    struct Case {
        float time, shown;
    };
    // Each time wraps into [0, 10): 25 becomes 5, -2 becomes 8, and the length 10 itself becomes
    // 0. setTime also poses the objects, stops play and zeroes the speed.
    for (const Case& c : {Case{25, 5}, Case{-2, 8}, Case{10, 0}, Case{3.5f, 3.5f}}) {
        animator->setTime(c.time, 0);
        EXPECT_FLOAT_EQ(animator->getTime(), c.shown) << c.time;
        EXPECT_NEAR(topX(), c.shown, 1e-5f) << c.time;
        EXPECT_EQ(animator->getMode(), Animator::stopped);
        EXPECT_FLOAT_EQ(animator->getSpeed(), 0);
    }
    // Sequence 1 does not exist, so the time and pose from the last case, 3.5, remain.
    animator->setTime(1, 1);
    EXPECT_FLOAT_EQ(animator->getTime(), 3.5f) << "no sequence 1: nothing happens";
}

TEST_F(Animators, AddedSequencesTakeTheNewKeys) {
    // These keys are set after sequence 0 was built, so addSequence(20) moves them into a new
    // sequence 1 of 20 frames.
    child->getKeys().setPositionKey(0, {0, 0, 0});
    child->getKeys().setPositionKey(20, {0, 20, 0});
    animator->addSequence(20);
    EXPECT_EQ(animator->getSequenceCount(), 2);
    top->setLocalPosition({7, 0, 0});
    // Frame 5 of 20 on child's y keys, which run from 0 to 20, gives y = 5.
    animator->setTime(5, 1);
    EXPECT_EQ(animator->getLength(), 20);
    EXPECT_TRUE(near(child->getLocalPosition(), {0, 5, 0}));
    EXPECT_NEAR(topX(), 7, 1e-5f) << "no keys in this sequence: keeps its pose";
}

TEST_F(Animators, ExtractedSequencesAreRenumberedRanges) {
    top->getKeys().setPositionKey(0, {0, 0, 0});
    top->getKeys().setPositionKey(4, {4, 0, 0});
    top->getKeys().setPositionKey(8, {4, 4, 0});
    // Sequence 1 holds top's keys at frames 0, 4 and 8. Extracting frames 4 to 8 of it adds
    // sequence 2, with those frames renumbered 0 to 4.
    animator->addSequence(8);
    EXPECT_TRUE(animator->extractSequence(4, 8, 1));
    EXPECT_EQ(animator->getSequenceCount(), 3);
    // Frame 2 of sequence 2 is source frame 6, halfway between (4, 0, 0) and (4, 4, 0).
    animator->setTime(2, 2);
    EXPECT_EQ(animator->getLength(), 4);
    EXPECT_TRUE(near(top->getLocalPosition(), {4, 2, 0}));
    // Frame 3 of sequence 1 lies 3/4 of the way from (0, 0, 0) to (4, 0, 0).
    animator->setTime(3, 1);
    EXPECT_TRUE(near(top->getLocalPosition(), {3, 0, 0})) << "the source sequence is kept";

    // Sequence 3 is one past the last index and -1 is below the first, so both extractions are
    // refused.
    EXPECT_FALSE(animator->extractSequence(0, 5, 3));
    EXPECT_FALSE(animator->extractSequence(0, 5, -1));
    EXPECT_EQ(animator->getSequenceCount(), 3) << "no sequence to extract from: none added";
}

TEST_F(Animators, RangesAcrossTheWholeIntRangeKeepTheirFramesInOrder) {
    top->getKeys().setPositionKey(-5, {0, 0, 0});
    top->getKeys().setPositionKey(3, {8, 0, 0});
    animator->addSequence(8);
    // The range INT_MIN to 3 spans more frames than an int holds, and the expected length is
    // INT_MAX. Renumbering from the start moves key -5 to INT_MAX - 4, so frame 0 lies before the
    // first key and takes that key's pose.
    ASSERT_TRUE(animator->extractSequence(INT_MIN, 3, 1));
    animator->setTime(0, 2);
    EXPECT_EQ(animator->getLength(), INT_MAX);
    EXPECT_TRUE(near(top->getLocalPosition(), {0, 0, 0}))
        << "the first key stays first: the time before it takes its pose";
}

TEST_F(Animators, LoadedSequencesMatchObjectsByName) {
    Pivot* other = makePivot("other", nullptr);
    Pivot* otherChild = makePivot("child", other);
    makePivot("Grandchild", otherChild);
    otherChild->getKeys().setPositionKey(0, {0, 0, 0});
    otherChild->getKeys().setPositionKey(8, {0, 0, 8});
    other->getKeys().setPositionKey(0, {-1, -1, -1});
    // source's sequence 0 holds other's single key and otherChild's two. loadSequence gives keys
    // only to this animator's objects with equal names, so here child alone receives any.
    Animator source(other, 8);

    animator->loadSequence(source);
    EXPECT_EQ(animator->getSequenceCount(), 2);
    grandchild->setLocalPosition({3, 3, 3});
    top->setLocalPosition({7, 0, 0});
    // Frame 4 of 8 on child's z keys, which run from 0 to 8, gives z = 4.
    animator->setTime(4, 1);
    EXPECT_EQ(animator->getLength(), 8);
    EXPECT_TRUE(near(child->getLocalPosition(), {0, 0, 4}));
    EXPECT_NEAR(topX(), 7, 1e-5f) << "no object named top";
    EXPECT_TRUE(near(grandchild->getLocalPosition(), {3, 3, 3})) << "names match exactly";

    // Sequences 0 and 1 are each copied and the copies are not copied again, so the count goes
    // from 2 to 4.
    animator->loadSequence(*animator);
    EXPECT_EQ(animator->getSequenceCount(), 4) << "loading from itself copies each sequence once";
}

TEST_F(Animators, ASequenceOfNoFramesStaysAtFrameZero) {
    top->getKeys().setPositionKey(0, {1, 0, 0});
    top->getKeys().setPositionKey(5, {6, 0, 0});
    // The fixture's animator already took the earlier keys, so these new ones go to this
    // animator's sequence of 0 frames. Its time stays at 0 whatever loop, ping-pong or setTime ask
    // for, and top shows its frame 0 key, x = 1.
    Animator empty(top, 0);
    empty.animate(Animator::loop, 1, 0, 0);
    empty.update(3);
    EXPECT_FLOAT_EQ(empty.getTime(), 0);
    empty.animate(Animator::pingPong, 1, 0, 0);
    empty.update(3);
    EXPECT_FLOAT_EQ(empty.getTime(), 0);
    empty.setTime(5, 0);
    EXPECT_FLOAT_EQ(empty.getTime(), 0);
    EXPECT_NEAR(topX(), 1, 1e-5f);
}

TEST_F(Animators, AFreedObjectLeavesTheAnimator) {
    animator->animate(Animator::loop, 1, 0, 0);
    // Only top remains in the list, so deleting child also removed grandchild.
    delete child;
    EXPECT_EQ(animator->getObjects(), (std::vector<SceneObject*>{top}));
    advance(2, 1);
    EXPECT_NEAR(topX(), 2, 1e-5f) << "the others play on";
}

TEST_F(Animators, FreedObjectsAndAnimatorsForgetEachOther) {
    Pivot* outsider = makePivot("outsider", nullptr);
    outsider->getKeys().setPositionKey(0, {0, 0, 0});
    outsider->getKeys().setPositionKey(10, {0, 10, 0});
    // This animator is built from an explicit object list rather than a hierarchy. Its grandchild
    // is also held by the fixture's animator.
    Animator* sharing = new Animator(std::vector<SceneObject*>{grandchild, outsider}, 10);
    grandchild->setAnimator(sharing);

    delete outsider;
    EXPECT_EQ(sharing->getObjects(), (std::vector<SceneObject*>{grandchild}));
    // setTime runs after the deletion, over grandchild alone.
    sharing->setTime(5, 0);

    Pivot* watched = makePivot("watched", nullptr);
    Animator* watcher = new Animator(std::vector<SceneObject*>{watched, top, watched}, 10);
    watched->setAnimator(watcher);
    // Deleting top takes its subtree with it, including grandchild, which holds sharing. watcher
    // drops only top and keeps both of its entries for watched.
    delete top;
    EXPECT_EQ(watcher->getObjects(), (std::vector<SceneObject*>{watched, watched}));
    watcher->setTime(2, 0);
    delete watched;
}

} // namespace
