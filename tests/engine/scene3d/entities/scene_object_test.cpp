/*
 * Checks how a scene object, exercised through Pivot, keeps its per-frame state: its defaults, the
 * update pair that turns movement into velocity and drops old collisions, render tweening between
 * a captured transform and the current one, and the sound channels it emits and moves. Two fakes
 * stand in for the sound system. FakeSound hands back a fixed list of channels in order and
 * records each start. FakeChannel records every 3D placement and reports a playing flag that the
 * test sets by hand.
 */
#include "scene3d/entities/pivot.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene3d/world/world.h"
#include "scene_test_support.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using SceneObjects = SceneTest;

// One position and velocity pair, as passed to a channel placement or a sound start.
struct Placement {
    Vector position, velocity;
};

// Channel whose playing flag is set by the test; each set3d call is appended to placements, so a
// test can count and inspect the moves.
class FakeChannel : public EmittedChannel {
public:
    bool isPlaying() override { return playing; }
    void set3d(const Vector& position, const Vector& velocity) override {
        placements.push_back({position, velocity});
    }

    bool playing = true;
    std::vector<Placement> placements;
};

// Hands out the channels it is given, in order, noting where each was started.
class FakeSound : public EmittableSound {
public:
    EmittedChannel* play3d(const Vector& position, const Vector& velocity) override {
        starts.push_back({position, velocity});
        // Each call takes the next listed channel, so listing a channel twice makes two plays
        // return it; once the list runs out every play returns null, which is how a test asks for
        // the case of no channel.
        return next < channels.size() ? channels[next++] : nullptr;
    }

    std::vector<EmittedChannel*> channels;
    // Index of the next channel to hand out.
    size_t next = 0;
    std::vector<Placement> starts;
};

// A fresh pivot has zero collision type, order and pick mode, a unit radius, a box from -1 to 1,
// and no velocity, collisions or animator.
TEST_F(SceneObjects, StartWithTheirDefaults) {
    Pivot* p = new Pivot;
    EXPECT_EQ(p->getCollisionType(), 0);
    EXPECT_EQ(p->getOrder(), 0);
    EXPECT_EQ(p->getPickMode(), 0);
    EXPECT_FALSE(p->isObscurer());
    EXPECT_TRUE(near(p->getRadius(), {1, 1, 1}));
    EXPECT_TRUE(near(p->getBox().minimum, {-1, -1, -1}));
    EXPECT_TRUE(near(p->getBox().maximum, {1, 1, 1}));
    EXPECT_TRUE(near(p->getVelocity(), {0, 0, 0}));
    EXPECT_TRUE(p->getCollisions().empty());
    EXPECT_EQ(p->getAnimator(), nullptr);
    // The ray runs from z = -5 along (0,0,10), straight through the pivot's origin, so the miss is
    // not because the ray passes elsewhere.
    EXPECT_FALSE(p->collide(Ray({0, 0, -5}, {0, 0, 10}), 1, nullptr, p->getWorldTform()));
}

TEST_F(SceneObjects, UpdateTakesVelocityAndTheNextSweepStart) {
    Pivot* p = new Pivot;
    p->setLocalPosition({1, 1, 1});
    // reset makes the current transform the previous one, the start of the next sweep.
    p->reset();
    EXPECT_TRUE(near(p->getPreviousTform().position, {1, 1, 1}));

    Collision hit;
    p->addCollision(&hit);
    // beginUpdate takes the elapsed time, here 2, and drops the collisions of the last update.
    p->beginUpdate(2);
    EXPECT_TRUE(p->getCollisions().empty()) << "the last update's collisions are dropped";
    p->addCollision(&hit);
    p->setLocalPosition({4, 1, -5});
    p->endUpdate();
    // Velocity is the move over the elapsed time: (4,1,-5) minus (1,1,1) is (3,0,-6), halved to
    // (1.5,0,-3); endUpdate also moves the sweep start to the new place and keeps the collisions
    // added during the update.
    EXPECT_TRUE(near(p->getVelocity(), {1.5f, 0, -3}));
    EXPECT_TRUE(near(p->getPreviousTform().position, {4, 1, -5}));
    EXPECT_EQ(p->getCollisions().size(), 1u);

    // reset clears both the collisions and the velocity.
    p->reset();
    EXPECT_TRUE(p->getCollisions().empty());
    EXPECT_TRUE(near(p->getVelocity(), {0, 0, 0}));
}

TEST_F(SceneObjects, AnUpdateOfNoTimeGivesZeroVelocity) {
    Pivot* p = new Pivot;
    // With an elapsed time of 0 the move of 3 must not become an infinite velocity: it stays a
    // finite zero, while the sweep start still follows the object.
    p->beginUpdate(0);
    p->setLocalPosition({3, 0, 0});
    p->endUpdate();
    EXPECT_TRUE(std::isfinite(p->getVelocity().x));
    EXPECT_TRUE(near(p->getVelocity(), {0, 0, 0}));
    EXPECT_TRUE(near(p->getPreviousTform().position, {3, 0, 0}));
}

TEST_F(SceneObjects, TweeningInterpolatesFromTheCapturedValues) {
    Pivot* p = new Pivot;
    // capture records the tween start; changes made after it form the tween end.
    p->capture();
    p->setLocalPosition({10, 0, -4});
    p->setLocalScale({3, 3, 3});
    p->setLocalRotation(rotationQuat(0, 90 * degrees, 0));
    // At 0.5 the position is halfway from the origin to (10,0,-4), the scale halfway from 1 to 3,
    // so 2, and the yaw halfway from 0 to 90 degrees, so the axes of a 45-degree turn scaled by 2.
    EXPECT_TRUE(p->beginRender(0.5f));
    const Transform& half = p->getRenderTform();
    const Matrix turn(rotationQuat(0, 45 * degrees, 0));
    EXPECT_TRUE(near(half.position, {5, 0, -2}));
    EXPECT_TRUE(near(half.matrix, Matrix(turn.i * 2, turn.j * 2, turn.k * 2)));
    EXPECT_TRUE(near(p->getWorldPosition(), {10, 0, -4})) << "tweening leaves the entity alone";

    // At a fraction of 1 the render transform equals the world transform.
    p->beginRender(1);
    EXPECT_TRUE(near(p->getRenderTform().position, {10, 0, -4}));
    EXPECT_TRUE(near(p->getRenderTform().matrix, p->getWorldTform().matrix));
}

// Without capture there is no start to blend from, so even a fraction of 0.5 gives the current
// place.
TEST_F(SceneObjects, AnObjectNeverCapturedRendersWhereItIs) {
    Pivot* p = new Pivot;
    p->setLocalPosition({7, 8, 9});
    p->beginRender(0.5f);
    EXPECT_TRUE(near(p->getRenderTform().position, {7, 8, 9}));
}

// childOfStill goes from (100,0,0) to (100,10,0) in the world, half way (100,5,0); childOfTweened
// starts at the origin and ends at (100,10,0) with its parent, half way (50,5,0).
TEST_F(SceneObjects, TweenedChildrenHangFromTheirParentsRenderPlace) {
    Pivot* still = new Pivot;
    still->setLocalPosition({100, 0, 0});
    Pivot* tweened = new Pivot;
    Pivot* childOfStill = new Pivot;
    Pivot* childOfTweened = new Pivot;
    childOfStill->setParent(still);
    childOfTweened->setParent(tweened);
    tweened->capture();
    childOfStill->capture();
    childOfTweened->capture();
    tweened->setLocalPosition({100, 0, 0});
    childOfStill->setLocalPosition({0, 10, 0});
    childOfTweened->setLocalPosition({0, 10, 0});
    for (Pivot* p : {still, tweened, childOfStill, childOfTweened}) p->beginRender(0.5f);
    EXPECT_TRUE(near(childOfStill->getRenderTform().position, {100, 5, 0}));
    EXPECT_TRUE(near(childOfTweened->getRenderTform().position, {50, 5, 0}));
}

TEST_F(SceneObjects, EmittedChannelsAreKeptMovedAndTheirEntriesReused) {
    Pivot* p = new Pivot;
    p->setLocalPosition({1, 2, 3});
    FakeChannel first, second, third;
    FakeSound sound;
    // first is listed twice so that the second emit returns a channel the pivot already holds.
    sound.channels = {&first, &first, &second, &third};

    // A null sound gives no channel and adds no entry.
    EXPECT_EQ(p->emitSound(nullptr), nullptr);
    EXPECT_EQ(p->emitSound(&sound), &first);
    // The sound starts at the object's world position.
    EXPECT_TRUE(near(sound.starts.at(0).position, {1, 2, 3}));
    EXPECT_EQ(p->emitSound(&sound), &first);
    EXPECT_EQ(p->emitSound(&sound), &second);
    // The repeated first channel is held once, not twice.
    EXPECT_EQ(p->getChannels(), (std::vector<EmittedChannel*>{&first, &second}));

    first.playing = false;
    p->setLocalPosition({4, 5, 6});
    // beginRender moves each channel that still plays to the current place and sets a finished
    // channel's entry to null, so first gets no placement.
    p->beginRender(1);
    EXPECT_TRUE(first.placements.empty());
    ASSERT_EQ(second.placements.size(), 1u);
    EXPECT_TRUE(near(second.placements[0].position, {4, 5, 6}));
    EXPECT_EQ(p->getChannels(), (std::vector<EmittedChannel*>{nullptr, &second}));

    // A new channel takes the null entry instead of growing the list.
    EXPECT_EQ(p->emitSound(&sound), &third);
    EXPECT_EQ(p->getChannels(), (std::vector<EmittedChannel*>{&third, &second}))
        << "the finished channel's entry is reused";
    // The fake has run out and returns null; the list keeps its size of two.
    EXPECT_EQ(p->emitSound(&sound), nullptr) << "no channel to be had";
    EXPECT_EQ(p->getChannels().size(), 2u);
    delete p; // before its channels go
}

// Deleting the object places each channel that still plays at the object's last position with zero
// velocity and leaves finished channels untouched.
TEST_F(SceneObjects, DeletingPlacesPlayingChannelsAtRest) {
    Pivot* p = new Pivot;
    p->setLocalPosition({1, 0, 0});
    p->reset();
    p->beginUpdate(1);
    p->setLocalPosition({3, 0, 0});
    p->endUpdate();
    FakeChannel playing, finished;
    FakeSound sound;
    sound.channels = {&playing, &finished};
    p->emitSound(&sound);
    p->emitSound(&sound);
    // The move of 2 over one time unit is the velocity passed to the start.
    EXPECT_TRUE(near(sound.starts.at(0).velocity, {2, 0, 0}));
    finished.playing = false;
    delete p;
    ASSERT_EQ(playing.placements.size(), 1u);
    EXPECT_TRUE(near(playing.placements[0].position, {3, 0, 0}));
    EXPECT_TRUE(near(playing.placements[0].velocity, {0, 0, 0}));
    EXPECT_TRUE(finished.placements.empty());
}

} // namespace
