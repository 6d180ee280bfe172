// The world update and its collision response, run as a program calls the commands, with
// and without a debugger.

#include "command_test_support.h"
#include "polygon_object.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two collision types inside the range 0...999 that EntityType accepts; every valid rule in these
// tests runs from movingType, the swept side, to worldType, the side that is hit.
constexpr int movingType = 1, worldType = 2;

// Makes a new pivot with no parent (parent 0) and returns its handle; it has type 0 until
// EntityType gives it one.
int pivot() { return call<int>("CreatePivot", 0); }

// Reads the global place, since the last argument 1 picks global coordinates; for these parentless
// pivots the global place is also the local one.
Vector position(int entity) {
    return {call<float>("EntityX", entity, 1), call<float>("EntityY", entity, 1),
            call<float>("EntityZ", entity, 1)};
}

// Reads the contact point of a hit. Indices run from 1 to CountCollisions, so with one hit only
// index 1 is valid, and the out-of-range test checks 0 and 2.
Vector contact(int entity, int index) {
    return {call<float>("CollisionX", entity, index), call<float>("CollisionY", entity, index),
            call<float>("CollisionZ", entity, index)};
}

// Reads the hit's normal, which points back toward the mover: up off a floor, down off a ceiling,
// and along -x off a sphere met from the left.
Vector normal(int entity, int index) {
    return {call<float>("CollisionNX", entity, index), call<float>("CollisionNY", entity, index),
            call<float>("CollisionNZ", entity, index)};
}

// A collider of the moving type at a place, swept from there by the next update.
int mover(const Vector& at, float radius = 1) {
    const int e = pivot();
    call("PositionEntity", e, at.x, at.y, at.z, 1);
    // A y radius of 0 keeps the collider a sphere of the given radius; radius 2 reads back as {2,
    // 2, 2} in the ellipsoid test.
    call("EntityRadius", e, radius, 0.0f);
    // Non-recursive, so only this pivot takes the type, which is all a childless pivot needs.
    call("EntityType", e, movingType, 0);
    return e;
}

// Sets the global place with no sweep of its own; the next UpdateWorld sweeps from the earlier
// place to this one, and that sweep is what collides.
void moveTo(int entity, const Vector& to) { call("PositionEntity", entity, to.x, to.y, to.z, 1); }

// A floor at y = 0 that a sweep meets by the method: polygons, or a box below y = 0.
int floorFor(int method) {
    int floor;
    // Method 2 hits polygons, so the floor is a mesh; any other method here gets a box on a pivot
    // instead.
    if (method == 2) {
        floor = createFloor(0);
    } else {
        floor = pivot();
        // Corner (-10, 0, -10) with width 20, height -1 and depth 20 is ordered into y from -1 to
        // 0, so the box's top face is the floor at y = 0 (see EntityBoxOrdersItsCorners).
        call("EntityBox", floor, -10.0f, 0.0f, -10.0f, 20.0f, -1.0f, 20.0f);
    }
    // With worldType the floor becomes the destination of the moving-to-world rule.
    call("EntityType", floor, worldType, 0);
    return floor;
}

TEST(WorldUpdate, ASphereFallingOntoAFloorSlidesOnAndRestsJustAboveIt) {
    struct Case {
        int method, response;
        Vector end;
        int surface; // 1: the polygon's surface, 0: none
    };
    // The radius 1 ball goes from (0, 2, 0) to (4, 0, 0), so its bottom meets y = 0 when its
    // centre is at y = 1, half way, at x = 2. Responses 2 and 3 keep the full x move and rest at
    // 1.001. Response 1 stops on the path and backs off along the (4, -2) move until 0.001 above
    // the floor, which leaves x at 2 - 0.002 = 1.998.
    const Case cases[] = {
        {2, 2, {4, 1.001f, 0}, 1},      {3, 2, {4, 1.001f, 0}, 0},      {2, 3, {4, 1.001f, 0}, 1},
        {2, 1, {1.998f, 1.001f, 0}, 1}, {3, 1, {1.998f, 1.001f, 0}, 0},
    };
    withAndWithoutDebugger([&](bool) {
        for (const Case& c : cases) {
            // Tags each failure with method and response as one number, for example 23 for method
            // 2 with response 3.
            SCOPED_TRACE(c.method * 10 + c.response);
            // A fresh 3D mode per case gives a new world with no rules. Without it, an earlier
            // case's rule for the same pair would win over this case's Collisions call, since the
            // first rule for a pair stays.
            open3DMode();
            call("Collisions", movingType, worldType, c.method, c.response);
            const int floor = floorFor(c.method);
            const int ball = mover({0, 2, 0});
            moveTo(ball, {4, 0, 0});
            call("UpdateWorld", 1.0f);

            EXPECT_TRUE(near(position(ball), c.end, 1e-5f)) << position(ball);
            // ASSERT, because every read below uses hit index 1, which needs at least one hit.
            ASSERT_EQ(call<int>("CountCollisions", ball), 1);
            EXPECT_TRUE(near(contact(ball, 1), {2, 0, 0}, 1e-5f));
            // The time is the fraction of the move made before the touch, here the half way traced
            // above.
            EXPECT_NEAR(call<float>("CollisionTime", ball, 1), 0.5f, 1e-6f);
            EXPECT_TRUE(near(normal(ball, 1), {0, 1, 0}, 1e-6f));
            EXPECT_EQ(call<int>("CollisionEntity", ball, 1), floor);
            // EntityCollided looks a hit up by the other object's type and gives 0 when no hit of
            // this update was with that type.
            EXPECT_EQ(call<int>("EntityCollided", ball, worldType), floor);
            EXPECT_EQ(call<int>("EntityCollided", ball, movingType), 0);
            if (c.surface) {
                // A polygon hit names the floor's surface and one of its triangles, whose index is
                // below 2.
                EXPECT_EQ(call<int>("CollisionSurface", ball, 1), handleOf(madeUpSurface()));
                EXPECT_LT(call<int>("CollisionTriangle", ball, 1), 2);
            } else {
                // A box hit has no surface and no triangle. 65535 is the no-triangle value read
                // without sign, as PickedTriangle gives in a fresh world.
                EXPECT_EQ(call<int>("CollisionSurface", ball, 1), 0);
                EXPECT_EQ(call<int>("CollisionTriangle", ball, 1), 65535);
            }
            // The floor was updated before the ball: it keeps the record of the hit.
            ASSERT_EQ(call<int>("CountCollisions", floor), 1);
            EXPECT_EQ(call<int>("CollisionEntity", floor, 1), ball);
            // The floor's record carries the same contact point as the ball's.
            EXPECT_TRUE(near(contact(floor, 1), {2, 0, 0}, 1e-5f));

            // The ball was not moved, so this update has no sweep and no hit, and the records of
            // the last update are dropped.
            call("UpdateWorld", 1.0f);
            EXPECT_EQ(call<int>("CountCollisions", ball), 0) << "records last one update";
            EXPECT_TRUE(near(position(ball), c.end, 1e-5f)) << "resting, it stays";
        }
    });
}

TEST(WorldUpdate, AMoveOfLessThanAMillionthIsTakenBackAndNoMoveIsLeftAlone) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int ball = mover({1, 2, 3});
        // A step of 0.0000005 along x, under a millionth. No Collisions rule is set, yet the
        // update takes the step back to x = 1 exactly.
        moveTo(ball, {1.0000005f, 2, 3});
        call("UpdateWorld", 1.0f);
        EXPECT_EQ(call<float>("EntityX", ball, 1), 1.0f);
        // With no move at all, the place is left as it is and no hit is recorded.
        call("UpdateWorld", 1.0f);
        EXPECT_EQ(call<float>("EntityX", ball, 1), 1.0f);
        EXPECT_EQ(call<int>("CountCollisions", ball), 0);
    });
}

TEST(WorldUpdate, TheFirstRuleForAPairOfTypesStays) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        // Two rules for one pair: polygons with sliding first, then spheres with stopping. Only
        // the first takes effect, as the sliding end place at x = 4 shows.
        call("Collisions", movingType, worldType, 2, 2);
        call("Collisions", movingType, worldType, 1, 1);
        floorFor(2);
        const int ball = mover({0, 2, 0});
        moveTo(ball, {4, 0, 0});
        call("UpdateWorld", 1.0f);
        EXPECT_TRUE(near(position(ball), {4, 1.001f, 0}, 1e-5f)) << "polygons, sliding";

        // ClearCollisions drops every rule, so the move from y = 1.001 down to y = -3 passes
        // through the floor unchecked.
        call("ClearCollisions");
        moveTo(ball, {4, -3, 0});
        call("UpdateWorld", 1.0f);
        EXPECT_TRUE(near(position(ball), {4, -3, 0})) << "no rules: it falls through";
    });
}

TEST(WorldUpdate, SpheresMeetAtTheirRadiiAndAHitIsKeptOnlyByObjectsUpdatedBefore) {
    withAndWithoutDebugger([](bool) {
        // Creation order sets update order here. A target made before the ball is updated first
        // and keeps a record of the hit; a target made after it does not.
        for (bool targetFirst : {false, true}) {
            SCOPED_TRACE(targetFirst ? "target made first" : "target made last");
            open3DMode();
            call("Collisions", movingType, worldType, 1, 1);
            int target = 0;
            if (targetFirst) target = pivot();
            const int ball = mover({-5, 0, 0});
            if (!targetFirst) target = pivot();
            // The target has no EntityRadius call, yet the ball stops with the centres 2 apart and
            // touches at x = -1, so the target is met as a sphere of radius 1.
            call("EntityType", target, worldType, 0);
            moveTo(ball, {0, 0, 0});
            call("UpdateWorld", 1.0f);

            // Method 1 with response 1: the centres meet 2 apart at x = -2, and the stop backs the
            // ball off by 0.001 more, to -2.001.
            EXPECT_TRUE(near(position(ball), {-2.001f, 0, 0}, 1e-5f)) << position(ball);
            ASSERT_EQ(call<int>("CountCollisions", ball), 1);
            // The centre travels 3 of the 5 units from -5 to -2 before touching, so the time is 3
            // / 5 = 0.6.
            EXPECT_NEAR(call<float>("CollisionTime", ball, 1), 0.6f, 1e-6f);
            EXPECT_TRUE(near(contact(ball, 1), {-1, 0, 0}, 1e-5f));
            // The normal points from the target back toward the ball, along -x.
            EXPECT_TRUE(near(normal(ball, 1), {-1, 0, 0}, 1e-6f));
            EXPECT_EQ(call<int>("CollisionTriangle", ball, 1), 65535);
            // Only a target updated before the ball holds a record of the hit.
            EXPECT_EQ(call<int>("CountCollisions", target), targetFirst ? 1 : 0);
        }
    });
}

// A hit names the other object until the next update; freeing that object leaves the
// record in place with its values but naming no entity.
TEST(WorldUpdate, AFreedEntityIsNamedByNoHitAfterwards) {
    withAndWithoutDebugger([](bool) {
        for (bool freeBall : {false, true}) {
            SCOPED_TRACE(freeBall ? "ball freed" : "target freed");
            open3DMode();
            call("Collisions", movingType, worldType, 1, 1);
            // The target is made before the ball so that, when the ball is the one freed, the
            // target still holds a record naming it.
            const int target = pivot();
            call("EntityType", target, worldType, 0);
            const int ball = mover({-5, 0, 0});
            moveTo(ball, {0, 0, 0});
            call("UpdateWorld", 1.0f);
            const int freed = freeBall ? ball : target;
            const int kept = freeBall ? target : ball;
            // The type of the freed object, used to look the hit up through EntityCollided.
            const int freedType = freeBall ? movingType : worldType;
            ASSERT_EQ(call<int>("CountCollisions", kept), 1);
            ASSERT_EQ(call<int>("CollisionEntity", kept, 1), freed);
            ASSERT_EQ(call<int>("EntityCollided", kept, freedType), freed);

            // Freeing the named object keeps the record and the count of 1, but the name now reads
            // 0, both by index and by type.
            call("FreeEntity", freed);
            EXPECT_EQ(call<int>("CountCollisions", kept), 1);
            EXPECT_EQ(call<int>("CollisionEntity", kept, 1), 0);
            EXPECT_EQ(call<int>("EntityCollided", kept, freedType), 0);
            // The record's other values outlive the freed object: the time is still 3 / 5.
            EXPECT_NEAR(call<float>("CollisionTime", kept, 1), 0.6f, 1e-6f);
            // The next update drops the record itself.
            call("UpdateWorld", 1.0f);
            EXPECT_EQ(call<int>("CountCollisions", kept), 0);
        }
    });
}

// A pool of bullets: a bullet is hidden between uses, so updates pass it by, and what it
// hit is freed. Its records went back to the pool with the update after its hit: it lists
// none of them, neither naming the freed target nor naming the hits that reuse them.
TEST(WorldUpdate, AHiddenObjectListsNoRecordOfAnEarlierUpdate) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("Collisions", movingType, worldType, 1, 1);
        const int target = pivot();
        call("EntityType", target, worldType, 0);
        const int bullet = mover({-5, 0, 0});
        moveTo(bullet, {0, 0, 0});
        call("UpdateWorld", 1.0f);
        // The bullet's first hit is recorded as usual.
        ASSERT_EQ(call<int>("EntityCollided", bullet, worldType), target);

        // Hidden, the bullet is passed by the next update, which still ends its earlier records.
        // It then lists none, while the new mover's hit on the target is recorded.
        call("HideEntity", bullet);
        const int other = mover({0, 5, 0});
        moveTo(other, {0, 0, 0});
        call("UpdateWorld", 1.0f);
        ASSERT_EQ(call<int>("CollisionEntity", other, 1), target);
        EXPECT_EQ(call<int>("CountCollisions", bullet), 0);

        // The target is freed and a new world-type pivot is made. The hidden bullet still lists no
        // record, so nothing it holds names the freed target or the new pivot.
        call("FreeEntity", target);
        const int reused = pivot();
        call("EntityType", reused, worldType, 0);
        EXPECT_EQ(call<int>("CountCollisions", bullet), 0);
        EXPECT_EQ(call<int>("EntityCollided", bullet, worldType), 0);

        // Shown again, the bullet is put back at -5 and reset before the move to 0, so this
        // update's sweep runs from -5 into the new pivot at the origin.
        call("ShowEntity", bullet);
        moveTo(bullet, {-5, 0, 0});
        call("ResetEntity", bullet);
        moveTo(bullet, {0, 0, 0});
        call("UpdateWorld", 1.0f);
        EXPECT_EQ(call<int>("EntityCollided", bullet, worldType), reused) << "used again";
        // After the bullet is freed, the following update leaves the new pivot, which was made
        // after the bullet, with no record.
        call("FreeEntity", bullet);
        call("UpdateWorld", 1.0f);
        EXPECT_EQ(call<int>("CountCollisions", reused), 0);
    });
}

// The records come back at each update and are handed out again: an object named in an
// earlier step has no say over the records of a later one.
TEST(WorldUpdate, FreeingAnObjectHitInAnEarlierStepLeavesTheLaterHitsAlone) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("Collisions", movingType, worldType, 1, 1);
        // Two world-type targets, at the origin and at y = 10, both made before the ball so that
        // each keeps a record when the ball hits it.
        const int first = pivot();
        call("EntityType", first, worldType, 0);
        const int second = pivot();
        call("PositionEntity", second, 0.0f, 10.0f, 0.0f, 1);
        call("EntityType", second, worldType, 0);
        const int ball = mover({-5, 0, 0});
        moveTo(ball, {0, 0, 0});
        call("UpdateWorld", 1.0f);
        ASSERT_EQ(call<int>("CollisionEntity", ball, 1), first);

        // One update takes the ball to x = -5 at y = 10, and the next sweeps it toward second.
        moveTo(ball, {-5, 10, 0});
        call("UpdateWorld", 1.0f);
        moveTo(ball, {0, 10, 0});
        call("UpdateWorld", 1.0f);
        ASSERT_EQ(call<int>("CountCollisions", ball), 1);
        ASSERT_EQ(call<int>("CollisionEntity", ball, 1), second);
        // Records are handed out again at each update. Freeing first, which was hit two updates
        // before, leaves both the ball's record and second's record naming their own hit.
        call("FreeEntity", first);
        EXPECT_EQ(call<int>("CollisionEntity", ball, 1), second);
        EXPECT_EQ(call<int>("EntityCollided", ball, worldType), second);
        EXPECT_EQ(call<int>("CollisionEntity", second, 1), ball);
    });
}

TEST(WorldUpdate, AnEllipsoidIsSweptAsASphereInSquashedSpace) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("Collisions", movingType, worldType, 2, 2);
        floorFor(2);
        // Made with radius 2 and no y radius, a sphere: all three radii read 2.
        const int ball = mover({0, 3, 0}, 2);
        EXPECT_TRUE(near(checkObject(entityAt(ball))->getRadius(), {2, 2, 2}));
        // A y radius of 1 squashes the collider to radii {2, 1, 2}.
        call("EntityRadius", ball, 2.0f, 1.0f);
        EXPECT_TRUE(near(checkObject(entityAt(ball))->getRadius(), {2, 1, 2}));
        moveTo(ball, {0, 0, 0});
        // Dropped from y = 3 to 0, the ellipsoid rests with its bottom, 1 below its centre, just
        // above the floor. The centre ends at 1.0005, and the contact is straight below, at the
        // origin.
        call("UpdateWorld", 1.0f);
        EXPECT_NEAR(call<float>("EntityY", ball, 1), 1.0005f, 1e-5f);
        EXPECT_TRUE(near(contact(ball, 1), {0, 0, 0}, 1e-5f));
    });
}

// A trough along x of two slopes meeting at y = 0, z = 0; a ball dropped beside its
// bottom while moving along x slides down one slope into the crease and follows it.
TEST(WorldUpdate, ABallBetweenTwoPlanesFollowsTheirCrease) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("Collisions", movingType, worldType, 2, 2);
        // Two quads along x: the first rises as y = z on z >= 0, the second as y = -z on z <= 0,
        // and they meet along the x axis.
        const int trough = createPolygons({{-20, 0, 0},
                                           {-20, 10, 10},
                                           {20, 10, 10},
                                           {20, 0, 0},
                                           {-20, 0, 0},
                                           {20, 0, 0},
                                           {20, 10, -10},
                                           {-20, 10, -10}});
        call("EntityType", trough, worldType, 0);
        // The ball starts half a unit off the crease, at z = 0.5, above the slope y = z.
        const int ball = mover({0, 3, 0.5f});
        moveTo(ball, {4, 0, 0.5f});
        call("UpdateWorld", 1.0f);

        const Vector at = position(ball);
        EXPECT_GE(call<int>("CountCollisions", ball), 2);
        EXPECT_NEAR(at.z, 0, 0.01f) << at;
        // Centred on the crease, a radius 1 ball touches both planes y = |z| when its centre is 1
        // from each: y / sqrt(2) = 1, so y = sqrt(2).
        EXPECT_NEAR(at.y, std::sqrt(2.0f), 0.01f) << "resting on both slopes";
        // It keeps some of its 4 along x, and never more than 4.
        EXPECT_GT(at.x, 0.5f) << "moved on along the crease";
        EXPECT_LE(at.x, 4.0f);
    });
}

// A ball sliding along a floor under a ceiling that leaves it too little room: floor and
// ceiling are parallel, no crease leads on, and the ball goes back to where the step
// started.
TEST(WorldUpdate, ParallelPlanesPutTheBallBackWhereTheStepStarted) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("Collisions", movingType, worldType, 2, 2);
        // A floor at y = 0 and a second plane at y = 2.0008 that faces down, as the second hit's
        // normal shows.
        call("EntityType", createFloor(0), worldType, 0);
        call("EntityType", createFloor(2.0008f, false), worldType, 0);
        // Radius 1 at y = 1.0005 leaves a gap of 0.0005 below and 0.0003 above, so the slide
        // pressed along the floor meets the ceiling at once.
        const int ball = mover({0, 1.0005f, 0});
        moveTo(ball, {4, -1, 0});
        call("UpdateWorld", 1.0f);
        EXPECT_TRUE(near(position(ball), {0, 1.0005f, 0}, 1e-6f)) << position(ball);
        // Two hits are recorded, the second on the ceiling, though the ball ends where it began.
        EXPECT_EQ(call<int>("CountCollisions", ball), 2);
        EXPECT_TRUE(near(normal(ball, 2), {0, -1, 0}, 1e-6f));
    });
}

// A ball rolled into a curved ramp of many facets hits one after the other; a sweep that
// hits ten times in one step is caught, and goes back to where the step started.
TEST(WorldUpdate, TenHitsInOneStepPutTheBallBack) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("Collisions", movingType, worldType, 2, 2);
        std::vector<Vector> corners;
        // Each of the 16 facets turns 5 degrees, so the ramp turns through 80 degrees in all.
        const float radius = 10, facet = 0.0872665f; // 5 degrees
        for (int i = 0; i < 16; ++i) {
            const float a = i * facet, b = (i + 1) * facet;
            // The corners lie on a circle of radius 10 centred at (0, 10). They start at the
            // origin and curve up as x grows.
            const float ax = radius * std::sin(a), ay = radius - radius * std::cos(a);
            const float bx = radius * std::sin(b), by = radius - radius * std::cos(b);
            // Each facet is a quad across z from -10 to 10, between two neighbouring corners.
            corners.insert(corners.end(),
                           {{ax, ay, -10}, {ax, ay, 10}, {bx, by, 10}, {bx, by, -10}});
        }
        call("EntityType", createPolygons(corners), worldType, 0);
        // Rolling along y = 1.001 toward x = 17, the ball meets facet after facet as the ramp
        // curves up into its path.
        const int ball = mover({-3, 1.001f, 0});
        moveTo(ball, {17, 1.001f, 0});
        call("UpdateWorld", 1.0f);
        EXPECT_TRUE(near(position(ball), {-3, 1.001f, 0}, 1e-6f)) << position(ball);
        EXPECT_EQ(call<int>("CountCollisions", ball), 9) << "the tenth hit is not recorded";
    });
}

// A ball dropped onto the slope y = x while drifting a little along x: the full slide
// carries it down the slope much further across the ground than the drift it was given;
// the limited slide never goes further across the ground than that.
TEST(WorldUpdate, TheLimitedSlideKeepsWithinTheRequestedHorizontalDistance) {
    struct Case {
        int response;
        bool beyondRequest;
    };
    // Response 2 is the full slide and response 3 the limited one; here the debugger loop runs
    // inside each case.
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.response);
        withAndWithoutDebugger([&](bool) {
            open3DMode();
            call("Collisions", movingType, worldType, 2, c.response);
            // The slope y = x runs from x = 0 to x = 20 and is 20 deep in z.
            const int slope =
                createPolygons({{0, 0, -10}, {0, 0, 10}, {20, 20, 10}, {20, 20, -10}});
            call("EntityType", slope, worldType, 0);
            // The ball is dropped from (5, 10, 0) with a drift of only 0.5 along x, so it falls
            // onto the slope.
            const int ball = mover({5, 10, 0});
            moveTo(ball, {5.5f, 0, 0});
            call("UpdateWorld", 1.0f);
            const Vector at = position(ball);
            EXPECT_EQ(call<int>("CountCollisions", ball), 1);
            // Distance across the ground from the start, ignoring height: the x offset from 5
            // together with any z drift.
            const float across = std::hypot(at.x - 5, at.z);
            // Further than 0.5, with 1e-4 to spare for rounding, counts as going beyond the
            // request.
            EXPECT_EQ(across > 0.5f + 1e-4f, c.beyondRequest) << at;
        });
    }
}

TEST(WorldUpdate, CollisionTypesOutsideTheListsAreIgnored) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        // Each type lies outside 0...999. The rules naming them are dropped without stopping the
        // program, with or without a debugger.
        for (const int type : {-1, 1000, 123456}) {
            call("Collisions", type, worldType, 1, 1);
            call("Collisions", movingType, type, 1, 1);
        }
        const int ball = mover({0, 0, 0});
        call("UpdateWorld", 1.0f);
        // The update ran with those rules set, and the ball kept its own type.
        EXPECT_EQ(call<int>("GetEntityType", ball), movingType);
    });
    for (const int type : {-1, 1000}) {
        SCOPED_TRACE(type);
        // A debugger stops EntityType on an out-of-range type with this message; without a
        // debugger the call goes on.
        expectCheckedOnlyWithADebugger(
            [type] {
                open3DMode();
                call("EntityType", pivot(), type, 0);
            },
            "EntityType ID must be in the range 0...999");
        // Without a debugger the bad type is ignored: the entity keeps the 5 it had, and the body
        // runs to its end.
        const BodyRun run = runBody(
            [type] {
                open3DMode();
                const int e = pivot();
                call("EntityType", e, 5, 0);
                call("EntityType", e, type, 0);
                EXPECT_EQ(call<int>("GetEntityType", e), 5);
            },
            false);
        EXPECT_TRUE(run.ended);
    }
}

TEST(WorldUpdate, EntityTypeReachesTheSubtreeOnlyWhenRecursive) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int root = pivot();
        // A chain of three pivots: child under root, and grandchild under child.
        const int child = call<int>("CreatePivot", root);
        const int grandchild = call<int>("CreatePivot", child);
        // Non-recursive, so only root takes type 7 and its child stays at 0.
        call("EntityType", root, 7, 0);
        EXPECT_EQ(call<int>("GetEntityType", child), 0);
        // Recursive, so type 8 reaches every entity below root, two levels down included.
        call("EntityType", root, 8, 1);
        for (int e : {root, child, grandchild}) EXPECT_EQ(call<int>("GetEntityType", e), 8);
    });
}

TEST(WorldUpdate, EntityBoxOrdersItsCorners) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot();
        // Corner (1, 2, 3) with size (-2, 4, -6): x runs from 1 to -1, y from 2 to 6 and z from 3
        // to -3, and the box stores each axis low to high.
        call("EntityBox", e, 1.0f, 2.0f, 3.0f, -2.0f, 4.0f, -6.0f);
        const Box& box = checkObject(entityAt(e))->getBox();
        EXPECT_TRUE(near(box.minimum, {-1, 2, -3}));
        EXPECT_TRUE(near(box.maximum, {1, 6, 3}));
    });
}

TEST(WorldUpdate, ACollisionIndexOutOfRangeIsCheckedOnlyWithADebugger) {
    // With one hit only index 1 exists; 0 and 2 fall on either side of it.
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        expectCheckedOnlyWithADebugger(
            [index] {
                open3DMode();
                call("Collisions", movingType, worldType, 1, 1);
                call("EntityType", pivot(), worldType, 0);
                const int ball = mover({-5, 0, 0});
                moveTo(ball, {0, 0, 0});
                call("UpdateWorld", 1.0f);
                // Without a debugger, an out-of-range index reads 0 from each of these.
                EXPECT_EQ(call<float>("CollisionTime", ball, index), 0);
                EXPECT_EQ(call<int>("CollisionEntity", ball, index), 0);
                EXPECT_EQ(call<int>("CollisionTriangle", ball, index), 0);
            },
            "Collision index out of range");
    }
}

TEST(WorldUpdate, UpdateWorldPlaysAnimationsByTheElapsedTime) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot();
        // Frame 0 keys x = 0; after the local move, frame 10 keys x = 10, so x follows the frame
        // one to one.
        call("SetAnimKey", e, 0, 1, 1, 1);
        call("PositionEntity", e, 10.0f, 0.0f, 0.0f, 0);
        call("SetAnimKey", e, 10, 1, 1, 1);
        // One sequence of 10 frames.
        call("AddAnimSeq", e, 10);
        // Mode 1 at speed 1: four steps of 3 make 12 frames, which wrap past 10 to frame 2, with x
        // = 2.
        call("Animate", e, 1, 1.0f, 0, 0.0f);
        for (int step = 0; step < 4; ++step) call("UpdateWorld", 3.0f);
        EXPECT_FLOAT_EQ(call<float>("AnimTime", e), 2);
        EXPECT_NEAR(call<float>("EntityX", e, 0), 2, 1e-5f);

        // Mode 2: 12 frames from 0 go to the end at 10 and come back 2, to 8; 8 more frames return
        // to 0.
        call("Animate", e, 2, 1.0f, 0, 0.0f);
        call("UpdateWorld", 12.0f);
        EXPECT_FLOAT_EQ(call<float>("AnimTime", e), 8);
        call("UpdateWorld", 8.0f);
        EXPECT_NEAR(call<float>("AnimTime", e), 0, 1e-5f);

        // Mode 3: 25 frames stop at the last frame, 10, and the entity stops animating.
        call("Animate", e, 3, 1.0f, 0, 0.0f);
        call("UpdateWorld", 25.0f);
        EXPECT_FLOAT_EQ(call<float>("AnimTime", e), 10);
        EXPECT_EQ(call<int>("Animating", e), 0);

        // A transition blends for its time, still animating, then plays on from frame 0.
        call("SetAnimTime", e, 5.0f, 0);
        // Mode 1 with a transition of 10, from frame 5. After 5, the transition is half done and
        // blends x from 5 toward frame 0's 0.
        call("Animate", e, 1, 1.0f, 0, 10.0f);
        call("UpdateWorld", 5.0f);
        EXPECT_EQ(call<int>("Animating", e), 1);
        EXPECT_NEAR(call<float>("EntityX", e, 0), 2.5f, 1e-4f) << "half way from 5 to 0";
        // These 7 take the time past the transition's 10 (5 + 7 = 12), and the whole step counts
        // from frame 0.
        call("UpdateWorld", 7.0f);
        EXPECT_NEAR(call<float>("AnimTime", e), 7, 1e-4f) << "the step that ends it plays whole";

        // Hidden, it is not updated.
        call("HideEntity", e);
        call("UpdateWorld", 3.0f);
        EXPECT_NEAR(call<float>("AnimTime", e), 7, 1e-4f);
    });
}

// The render place halfway between the captured place and the current one.
Vector halfwayTweened(int entity) {
    // The render transform is read between beginRender and endRender, with a tween of 0.5.
    SceneObject* object = checkObject(entityAt(entity));
    object->beginRender(0.5f);
    const Vector at = object->getRenderTform().position;
    object->endRender();
    return at;
}

TEST(WorldUpdate, CaptureWorldKeepsTheVisibleObjectsPlacesForTweening) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int shown = pivot(), hidden = pivot();
        call("HideEntity", hidden);
        // Only the shown pivot is captured; both pivots are then moved to x = 4.
        call("CaptureWorld");
        for (int e : {shown, hidden}) call("PositionEntity", e, 4.0f, 0.0f, 0.0f, 1);
        // Captured at 0 and now at 4, so half way is 2.
        EXPECT_TRUE(near(halfwayTweened(shown), {2, 0, 0}));
        EXPECT_TRUE(near(halfwayTweened(hidden), {4, 0, 0})) << "never captured: not tweened";
    });
}

} // namespace
