// Picking and line of sight, run as a program calls the commands, with and without a
// debugger.

#include "command_test_support.h"
#include "polygon_object.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

namespace {

// Creates a pivot through the command layer; every test here passes parent 0 for the root entities
// it builds.
int pivot(int parent = 0) { return call<int>("CreatePivot", parent); }

// The world point where the last pick met its entity, read one coordinate per command.
Vector picked() { return {call<float>("PickedX"), call<float>("PickedY"), call<float>("PickedZ")}; }

// The surface normal at the last pick's hit point, read the same way as picked().
Vector pickedNormal() {
    return {call<float>("PickedNX"), call<float>("PickedNY"), call<float>("PickedNZ")};
}

// createFloor gives a 20 by 20 polygon square at y = 0 facing up; pick mode 2 is the mode these
// tests give polygon objects, and the third argument is the obscurer flag that EntityVisible
// checks.
int pickableFloor() {
    const int floor = createFloor(0);
    call("EntityPickMode", floor, 2, 1);
    return floor;
}

// Positions the pivot in world space (last argument 1), then gives it a radius and pick mode 1,
// the mode these tests use for spheres.
int pickableSphere(const Vector& at, float radius) {
    const int e = pivot();
    call("PositionEntity", e, at.x, at.y, at.z, 1);
    call("EntityRadius", e, radius, 0.0f);
    call("EntityPickMode", e, 1, 1);
    return e;
}

// The line runs from (0, 10, 0) by (0, -length, 0). A length of 20 reaches y = -10, so the floor
// at y = 0 is met halfway, at PickedTime 0.5; a length of 9 stops at y = 1, above it.
int linePickDown(float length, float radius = 0) {
    return call<int>("LinePick", 0.0f, 10.0f, 0.0f, 0.0f, -length, 0.0f, radius);
}

// The floor exists but has no pick mode, so the line passes through it; PickedTime 1 is the whole
// line with no hit.
TEST(Picking, NothingPickableIsNeverPicked) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        createFloor(0);
        EXPECT_EQ(linePickDown(20), 0);
        EXPECT_EQ(call<float>("PickedTime"), 1);
        EXPECT_EQ(call<int>("PickedEntity"), 0);
    });
}

TEST(Picking, ALineOrASweptSphereMeetsTheFloorAtItsSurface) {
    struct Case {
        float radius, time;
    };
    // With radius 0 the line meets the floor 10 units down a 20-unit line: 0.5. A swept sphere of
    // radius 1 touches when its centre is 1 above the floor, after 9 units: 0.45. The reported
    // point is still on the floor, at the origin.
    const Case cases[] = {{0, 0.5f}, {1, 0.45f}};
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int floor = pickableFloor();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.radius);
            EXPECT_EQ(linePickDown(20, c.radius), floor);
            EXPECT_EQ(call<int>("PickedEntity"), floor);
            EXPECT_NEAR(call<float>("PickedTime"), c.time, 1e-6f);
            EXPECT_TRUE(near(picked(), {0, 0, 0}, 1e-5f)) << picked();
            EXPECT_TRUE(near(pickedNormal(), {0, 1, 0}, 1e-6f));
            // Every quad from createPolygons carries madeUpSurface, and the floor is one quad, so
            // the hit names that surface and triangle 0 or 1.
            EXPECT_EQ(call<int>("PickedSurface"), handleOf(madeUpSurface()));
            EXPECT_LT(call<int>("PickedTriangle"), 2);
        }
        EXPECT_EQ(linePickDown(9), 0) << "the floor lies beyond the line's end";
        EXPECT_EQ(call<float>("PickedTime"), 1);
    });
}

// Each hit records its own part: a sphere met after a polygon names no surface.
TEST(Picking, TheNearestObjectIsPickedAndNamesOnlyItsOwnSurface) {
    // The ball's top is at y = 6, 4 units down the 20-unit line (time 0.2), so it is met before
    // the floor at 0.5. A sphere hit gives surface 0 and triangle 65535, the triangle value
    // entity_tree.c also expects before any pick.
    withAndWithoutDebugger([](bool) {
        open3DMode();
        pickableFloor();
        const int ball = pickableSphere({0, 5, 0}, 1);
        EXPECT_EQ(linePickDown(20), ball);
        EXPECT_NEAR(call<float>("PickedTime"), 0.2f, 1e-6f);
        EXPECT_TRUE(near(picked(), {0, 6, 0}, 1e-5f));
        EXPECT_EQ(call<int>("PickedSurface"), 0);
        EXPECT_EQ(call<int>("PickedTriangle"), 65535);
    });
}

// A freed entity's handle is never handed out: once the picked entity goes (by itself,
// with its parent or with the world), PickedEntity gives 0. Freeing an entity that an
// earlier pick met leaves the last pick as it was.
TEST(Picking, PickedEntityNeverNamesAFreedEntity) {
    enum class Freed { ThePickedEntity, ItsParent, TheWorld, AnEarlierPicksEntity };
    const Freed cases[] = {Freed::ThePickedEntity, Freed::ItsParent, Freed::TheWorld,
                           Freed::AnEarlierPicksEntity};
    // Each case calls open3DMode again and builds its scene anew before it picks.
    withAndWithoutDebugger([&](bool) {
        for (const Freed freed : cases) {
            SCOPED_TRACE(static_cast<int>(freed));
            open3DMode();
            const int floor = pickableFloor();
            const int parent = pivot();
            const int ball = pickableSphere({0, 5, 0}, 1);
            // The ball is parented with its world place kept (last argument 1), so freeing the
            // parent also frees the ball.
            call("EntityParent", ball, parent, 1);
            ASSERT_EQ(linePickDown(20), ball);
            int expected = 0;
            switch (freed) {
            case Freed::ThePickedEntity: call("FreeEntity", ball); break;
            case Freed::ItsParent: call("FreeEntity", parent); break;
            case Freed::TheWorld: call("ClearWorld", 1, 1, 1); break;
            case Freed::AnEarlierPicksEntity:
                // Hiding the ball lets the second pick reach the floor; the ball is then only the
                // earlier pick's entity, so freeing it must leave PickedEntity naming the floor.
                call("HideEntity", ball);
                ASSERT_EQ(linePickDown(20), floor);
                call("FreeEntity", ball);
                expected = floor;
                break;
            }
            EXPECT_EQ(call<int>("PickedEntity"), expected);
        }
    });
}

TEST(Picking, ADisabledEntityIsNeverPickedAndNeverBlocks) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int floor = pickableFloor();
        const int parent = pivot();
        const int ball = pickableSphere({0, 5, 0}, 1);
        call("EntityParent", ball, parent, 1);
        // Hiding the parent also takes the child ball out of picking, so the line reaches the
        // floor.
        call("HideEntity", parent);
        EXPECT_EQ(linePickDown(20), floor);

        // The line from (0, 10, 0) to (0, 1, 0) crosses the ball's span of y = 4 to 6 once the
        // ball is shown again; 1 means nothing blocks it.
        const int from = pivot(), to = pivot();
        call("PositionEntity", from, 0.0f, 10.0f, 0.0f, 1);
        call("PositionEntity", to, 0.0f, 1.0f, 0.0f, 1);
        EXPECT_EQ(call<int>("EntityVisible", from, to), 1);
        call("ShowEntity", parent);
        EXPECT_EQ(call<int>("EntityVisible", from, to), 0);
        EXPECT_EQ(linePickDown(20), ball);
    });
}

TEST(Picking, EntityPickFollowsTheEntitysZAxisOverItsRange) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int floor = pickableFloor();
        const int eye = pivot();
        call("PositionEntity", eye, 0.0f, 10.0f, 0.0f, 1);
        // A pitch of 90 turns the pivot's z axis straight down, as the 0.5 time at the floor 10
        // units below a range of 20 shows. A range of 5 stops at y = 5; with z scaled by 4, the
        // same range reaches 20 units.
        call("RotateEntity", eye, 90.0f, 0.0f, 0.0f, 0);
        EXPECT_EQ(call<int>("EntityPick", eye, 20.0f), floor);
        EXPECT_NEAR(call<float>("PickedTime"), 0.5f, 1e-5f);
        EXPECT_EQ(call<int>("EntityPick", eye, 5.0f), 0);
        call("ScaleEntity", eye, 1.0f, 1.0f, 4.0f, 0);
        EXPECT_EQ(call<int>("EntityPick", eye, 5.0f), floor) << "the axis carries the scale";
    });
}

TEST(Picking, OnlyPickableObscurersBetweenTheTwoBlockTheView) {
    struct Case {
        int pickMode, obscurer;
        int visible;
    };
    // Each case is pick mode, obscurer flag, expected result. The wall sphere sits on the line
    // between the spheres at x = -5 and x = 5; it blocks only with a nonzero pick mode (1 or 3)
    // and the obscurer flag set. The end spheres, also pickable, never block their own view.
    const Case cases[] = {{1, 1, 0}, {3, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    withAndWithoutDebugger([&](bool) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pickMode * 10 + c.obscurer);
            open3DMode();
            const int from = pickableSphere({-5, 0, 0}, 1);
            const int to = pickableSphere({5, 0, 0}, 1);
            const int wall = pivot();
            call("EntityRadius", wall, 1.0f, 0.0f);
            call("EntityPickMode", wall, c.pickMode, c.obscurer);
            EXPECT_EQ(call<int>("EntityVisible", from, to), c.visible);
            call("PositionEntity", wall, 0.0f, 0.0f, 20.0f, 1);
            EXPECT_EQ(call<int>("EntityVisible", from, to), 1) << "out of the way";
            // At x = 9 with radius 1 the wall spans x = 8 to 10, past the destination at x = 5.
            call("PositionEntity", wall, 9.0f, 0.0f, 0.0f, 1);
            EXPECT_EQ(call<int>("EntityVisible", from, to), 1) << "beyond the destination";
        }
    });
}

// The mode's viewport is 160x120; a new camera has zoom 1 and range 1 to 1000, so its
// frustum at the near plane is 2 by 1.5 units.
TEST(Picking, CameraPickFollowsTheRayThroughTheViewportPoint) {
    struct Case {
        const char* what;
        int projMode;
        float x, y;
        bool picksAhead, picksLeft;
    };
    // Viewport point (80, 60) is the centre of the 160x120 view, (0, 0) a corner and (0, 60) the
    // middle of the left edge.
    const Case cases[] = {
        {"perspective centre", 1, 80, 60, true, false},
        {"perspective corner", 1, 0, 0, false, false},
        {"perspective left edge", 1, 0, 60, false, false},
        {"orthographic centre", 2, 80, 60, true, false},
        {"orthographic left edge", 2, 0, 60, false, true},
    };
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int camera = call<int>("CreateCamera", 0);
        // A sphere on the camera's axis; its near surface is at z = 9.5.
        const int ahead = pickableSphere({0, 0, 10}, 0.5f);
        // Half a unit to the left at 10 units: only the orthographic edge ray, which runs
        // parallel to the axis from x = -1, meets it; the perspective one is at x = -10.
        const int left = pickableSphere({-1, 0, 10}, 0.25f);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            call("CameraProjMode", camera, c.projMode);
            // Each case picks either the ahead sphere, the left one, or nothing.
            const int expected = c.picksAhead ? ahead : c.picksLeft ? left : 0;
            EXPECT_EQ(call<int>("CameraPick", camera, c.x, c.y), expected);
            EXPECT_EQ(call<int>("PickedEntity"), expected);
        }
        // Back in perspective, the centre ray runs from the camera to depth 1000; the ahead
        // sphere's surface at z = 9.5 gives 9.5 / 1000 = 0.0095.
        call("CameraProjMode", camera, 1);
        call("CameraPick", camera, 80.0f, 60.0f);
        EXPECT_NEAR(call<float>("PickedTime"), 0.0095f, 1e-5f) << "the line ends on the far plane";
        EXPECT_TRUE(near(picked(), {0, 0, 9.5f}, 1e-3f)) << picked();
    });
}

TEST(Picking, CameraPickTurnsAndMovesWithTheCamera) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int camera = call<int>("CreateCamera", 0);
        call("PositionEntity", camera, 3.0f, 2.0f, 1.0f, 1);
        call("RotateEntity", camera, 30.0f, 70.0f, 0.0f, 1);
        // This sphere is 20 units along the world z axis from the camera's position, where an
        // unturned camera would look; it is not returned, since the turned camera must miss it.
        pickableSphere({3, 2, 21}, 1);
        // Turns the point 20 units along the camera's own z axis into world space, so the target
        // sits where the turned camera looks.
        call("TFormPoint", 0.0f, 0.0f, 20.0f, camera, 0);
        const int target = pickableSphere(
            {call<float>("TFormedX"), call<float>("TFormedY"), call<float>("TFormedZ")}, 1);
        EXPECT_EQ(call<int>("CameraPick", camera, 80.0f, 60.0f), target);
        EXPECT_EQ(call<int>("CameraPick", camera, 159.0f, 60.0f), 0);
        // A relative yaw of 180 (last argument 0) turns the camera to face away from the target.
        call("TurnEntity", camera, 0.0f, 180.0f, 0.0f, 0);
        EXPECT_EQ(call<int>("CameraPick", camera, 80.0f, 60.0f), 0) << "looking away";
    });
}

// With the debugger on (runBody's true), a CameraPick on an entity that is not a camera, or on a
// handle no entity holds, must report exactly one error and leave the program not ended.
TEST(Picking, ADebuggerChecksTheCameraOfACameraPick) {
    struct Case {
        const char* what;
        int (*handle)();
        const char* message;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case.
    const Case cases[] = {
        {"a pivot", [] { return pivot(); }, "Entity is not a camera"},
        {"nothing", [] { return 12345; }, "Entity does not exist"},
    };
    for (const Case& c : cases) {
        const BodyRun run = runBody(
            [&] {
                open3DMode();
                call("CameraPick", c.handle(), 80.0f, 60.0f);
            },
            true);
        EXPECT_EQ(run.errors, std::vector<std::string>{std::string("error ") + c.message})
            << c.what;
        EXPECT_FALSE(run.ended) << c.what;
    }
}

} // namespace
