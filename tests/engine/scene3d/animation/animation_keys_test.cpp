/*
 * Checks how Animation samples its position, scale and rotation keys at a time. It covers the rest
 * values without keys, holding the first and last key beyond the ends, spans wider than an int,
 * rotation by the shorter arc, one key per frame, copies that stay independent, and range copies
 * renumbered from the range's start.
 */
#include "scene3d/animation/animation_keys.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene_test_support.h"

#include <climits>
#include <utility>

namespace {

TEST(Animation, WithoutKeysGivesTheRestValues) {
    const Animation keys;
    EXPECT_EQ(keys.hasPositionKeys(), 0);
    EXPECT_EQ(keys.hasScaleKeys(), 0);
    EXPECT_EQ(keys.hasRotationKeys(), 0);
    // With no keys the rest pose is returned at any time: position zero, scale one, identity
    // rotation.
    EXPECT_TRUE(near(keys.getPosition(3), {0, 0, 0}));
    EXPECT_TRUE(near(keys.getScale(3), {1, 1, 1}));
    EXPECT_TRUE(near(keys.getRotation(3), Quat()));
}

TEST(Animation, SamplesBetweenAndHoldsBeyondTheKeys) {
    Animation keys;
    // Keys are set out of frame order on purpose: frame 10 before frame 0 must still sample
    // correctly.
    keys.setPositionKey(10, {10, 0, 0});
    keys.setPositionKey(0, {0, 0, 0});
    keys.setScaleKey(4, {2, 2, 2});
    keys.setScaleKey(8, {4, 0, 2});
    struct Case {
        float time;
        Vector position, scale;
    };
    // Scale keys stand at 4 and 8, so time 2.5 holds {2,2,2} and time 6, halfway, gives {3,1,2};
    // position keys at 0 and 10 make x equal the time inside and hold 0 or 10 outside.
    const Case cases[] = {
        {2.5f, {2.5f, 0, 0}, {2, 2, 2}}, {-1, {0, 0, 0}, {2, 2, 2}},  {12, {10, 0, 0}, {4, 0, 2}},
        {6, {6, 0, 0}, {3, 1, 2}},       {10, {10, 0, 0}, {4, 0, 2}}, {0, {0, 0, 0}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(keys.getPosition(c.time), c.position)) << c.time;
        EXPECT_TRUE(near(keys.getScale(c.time), c.scale)) << c.time;
    }
}

// Keys may stand at any frame a program names: the span between two of them can be
// wider than an int holds.
TEST(Animation, KeysFurtherApartThanAnIntHoldsStillInterpolate) {
    Animation keys;
    // INT_MIN to 65536 spans 2147549184 frames, more than an int holds.
    keys.setPositionKey(INT_MIN, {0, 0, 0});
    keys.setPositionKey(65536, {1, 0, 0});
    keys.setPositionKey(INT_MAX, {1, 2, 0});
    const float halfway = (65536.0f + INT_MAX) / 2;
    // At time 0 the fraction of that span is (0 - INT_MIN) / 2147549184 = 2147483648 / 2147549184,
    // which is x, since x runs from 0 to 1.
    EXPECT_TRUE(near(keys.getPosition(0), {2147483648.0f / 2147549184.0f, 0, 0}));
    // Halfway between 65536 and INT_MAX, x stays 1 and y is halfway from 0 to 2.
    EXPECT_TRUE(near(keys.getPosition(halfway), {1, 1, 0}));
}

TEST(Animation, RotationKeysInterpolateByTheShorterArc) {
    Animation single;
    const Quat turn = rotationQuat(0.5f, 1, 0);
    single.setRotationKey(3, turn);
    // A single key is held at every time, before, at and after its frame.
    for (float time : {-5.0f, 3.0f, 100.0f}) EXPECT_TRUE(near(single.getRotation(time), turn));

    Animation opposite;
    opposite.setRotationKey(0, turn);
    // -turn is the same rotation as turn, so along the shorter arc every sample equals turn.
    opposite.setRotationKey(10, -turn);
    for (float time : {0.0f, 2.5f, 5.0f, 9.0f}) EXPECT_TRUE(near(opposite.getRotation(time), turn));

    Animation quarter;
    quarter.setRotationKey(0, Quat());
    quarter.setRotationKey(10, rotationQuat(0, 90 * degrees, 0));
    EXPECT_TRUE(near(quarter.getRotation(5), rotationQuat(0, 45 * degrees, 0)));
}

TEST(Animation, OneKeyPerFrameInFrameOrder) {
    Animation keys;
    keys.setPositionKey(5, {1, 0, 0});
    // A second key at frame 5 replaces the first, so the count stays 1.
    keys.setPositionKey(5, {2, 0, 0});
    EXPECT_EQ(keys.hasPositionKeys(), 1);
    EXPECT_TRUE(near(keys.getPosition(5), {2, 0, 0}));
    keys.setPositionKey(0, {0, 0, 0});
    keys.setPositionKey(9, {9, 0, 0});
    keys.setPositionKey(7, {0, 7, 0});
    EXPECT_EQ(keys.hasPositionKeys(), 4);
    // Frame 6 is halfway between frame 5 {2,0,0} and the new frame 7 {0,7,0}; frame 8 is halfway
    // between 7 and 9 {9,0,0}, giving {4.5,3.5,0}.
    EXPECT_TRUE(near(keys.getPosition(6), {1, 3.5f, 0}));
    EXPECT_TRUE(near(keys.getPosition(8), {4.5f, 3.5f, 0}));
}

TEST(Animation, SettingAKeyThroughASharingHandleLeavesTheOthersAlone) {
    Animation original;
    original.setPositionKey(0, {1, 0, 0});
    // Both the copy and the assignment start from the same keys; writes through shared must not
    // reach them.
    Animation shared = original;
    Animation assigned;
    assigned = original;
    shared.setPositionKey(0, {2, 0, 0});
    shared.setRotationKey(1, rotationQuat(1, 0, 0));
    EXPECT_TRUE(near(original.getPosition(0), {1, 0, 0}));
    EXPECT_TRUE(near(assigned.getPosition(0), {1, 0, 0}));
    EXPECT_EQ(original.hasRotationKeys(), 0);
    EXPECT_TRUE(near(shared.getPosition(0), {2, 0, 0}));

    original.setScaleKey(0, {3, 3, 3});
    EXPECT_EQ(assigned.hasScaleKeys(), 0);
    Animation moved = std::move(assigned);
    EXPECT_EQ(moved.hasPositionKeys(), 1);
    // Moving leaves the source usable and still holding its keys.
    EXPECT_EQ(assigned.hasPositionKeys(), 1) << "a moved-from handle still has its keys";
    const Animation& same = assigned;
    // Assigning a handle to itself through a reference must keep its keys.
    assigned = same;
    EXPECT_TRUE(near(assigned.getPosition(0), {1, 0, 0})) << "assigned to itself";
}

TEST(Animation, RangeCopyRenumbersTheKeysInside) {
    Animation keys;
    for (int frame : {0, 5, 8, 12}) {
        keys.setPositionKey(frame, {float(frame), 0, 0});
        keys.setScaleKey(frame, {1, float(frame), 1});
    }
    keys.setRotationKey(12, rotationQuat(1, 0, 0));
    // Frames 5 to 10 keep only the keys at 5 and 8, renumbered 0 and 3; the keys at 12, including
    // the only rotation key, fall outside.
    const Animation range(keys, 5, 10);
    EXPECT_EQ(range.hasPositionKeys(), 2);
    EXPECT_EQ(range.hasScaleKeys(), 2);
    EXPECT_EQ(range.hasRotationKeys(), 0);
    EXPECT_TRUE(near(range.getPosition(0), {5, 0, 0}));
    EXPECT_TRUE(near(range.getPosition(3), {8, 0, 0}));
    // At 1.5, halfway between the renumbered scale keys y 5 and y 8, y is 6.5.
    EXPECT_TRUE(near(range.getScale(1.5f), {1, 6.5f, 1}));
    EXPECT_EQ(keys.hasPositionKeys(), 4) << "the source keeps its keys";
}

} // namespace
