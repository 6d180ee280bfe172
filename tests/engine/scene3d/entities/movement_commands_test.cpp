// The movement and transform commands, run as a program calls them, with and without a
// debugger.

#include "command_test_support.h"
#include "scene3d/entities/pivot.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Parent 0 makes a pivot with no parent.
int pivot(int parent = 0) { return call<int>("CreatePivot", parent); }

// The last argument picks the space: 0 is relative to the parent, 1 is the world.
Vector position(int entity, int global) {
    return {call<float>("EntityX", entity, global), call<float>("EntityY", entity, global),
            call<float>("EntityZ", entity, global)};
}

Vector angles(int entity, int global) {
    return {call<float>("EntityPitch", entity, global), call<float>("EntityYaw", entity, global),
            call<float>("EntityRoll", entity, global)};
}

Vector tformed() {
    return {call<float>("TFormedX"), call<float>("TFormedY"), call<float>("TFormedZ")};
}

// The axes of an entity's world matrix, read as a program reads them.
Vector row(int entity, int index) {
    return {call<float>("GetMatElement", entity, index, 0),
            call<float>("GetMatElement", entity, index, 1),
            call<float>("GetMatElement", entity, index, 2)};
}

TEST(MovementCommands, AWorldPositionUnderAScaledParentIsStoredInTheParentsUnits) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int parent = pivot();
        call("PositionEntity", parent, 10.0f, 0.0f, 0.0f, 0);
        call("ScaleEntity", parent, 2.0f, 2.0f, 2.0f, 0);
        const int child = pivot(parent);
        // The parent sits at 10 with scale 2, so a world x of 5 is stored as (5 - 10) / 2 = -2.5.
        call("PositionEntity", child, 5.0f, 0.0f, 0.0f, 1);
        EXPECT_TRUE(near(position(child, 0), {-2.5f, 0, 0}));
        EXPECT_FLOAT_EQ(call<float>("EntityX", child, 1), 5);

        // A world move of 2 in y gives a world y of 2.
        call("TranslateEntity", child, 0.0f, 2.0f, 0.0f, 1);
        EXPECT_TRUE(near(position(child, 1), {5, 2, 0}));
        // A move of 2 in parent units under scale 2 is 4 in the world, so the world y becomes 6.
        call("TranslateEntity", child, 0.0f, 2.0f, 0.0f, 0);
        EXPECT_TRUE(near(position(child, 1), {5, 6, 0})) << "local units are the parent's";

        // A world scale of 4 under a parent scale of 2 is stored as a local scale of 2.
        call("ScaleEntity", child, 4.0f, 4.0f, 4.0f, 1);
        EXPECT_TRUE(near(entityAt(child)->getLocalScale(), {2, 2, 2}));
        EXPECT_TRUE(near(entityAt(child)->getWorldScale(), {4, 4, 4}));
    });
}

TEST(MovementCommands, MovesFollowTheEntitysOwnAxesAndTurnsCompose) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot();
        call("TurnEntity", e, 0.0f, 90.0f, 0.0f, 0);
        // Yaw 90 turns the entity's +z onto world -x, so a move of 1 forward ends at x -1.
        call("MoveEntity", e, 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(near(position(e, 0), {-1, 0, 0}));

        const int turning = pivot();
        // Nine turns of 10 add up to a yaw of 90.
        for (int i = 0; i < 9; ++i) call("TurnEntity", turning, 0.0f, 10.0f, 0.0f, 0);
        EXPECT_NEAR(call<float>("EntityYaw", turning, 0), 90, 1e-3);

        const int rotated = pivot();
        call("RotateEntity", rotated, 30.0f, 40.0f, 50.0f, 0);
        // Angles set by RotateEntity read back the same, within 1e-3.
        EXPECT_TRUE(near(angles(rotated, 0), {30, 40, 50}, 1e-3f));

        // A local turn is about the entity's own axes, a global one about the world's.
        const int local = pivot(), global = pivot();
        for (int entity : {local, global}) call("RotateEntity", entity, 0.0f, 90.0f, 0.0f, 0);
        call("TurnEntity", local, 90.0f, 0.0f, 0.0f, 0);
        call("TurnEntity", global, 90.0f, 0.0f, 0.0f, 1);
        // After yaw 90, the world pitch leaves k, which lies on world -x, and turns i from +z to
        // -y.
        EXPECT_TRUE(near(row(local, 2), {0, -1, 0}, 1e-5f)) << "pitched about its own x";
        EXPECT_TRUE(near(row(global, 2), {-1, 0, 0}, 1e-5f)) << "k lies on the world's x axis";
        EXPECT_TRUE(near(row(global, 0), {0, -1, 0}, 1e-5f));

        // The move is turned but not scaled by the entity's own values.
        const int scaled = pivot();
        call("ScaleEntity", scaled, 3.0f, 3.0f, 3.0f, 0);
        call("MoveEntity", scaled, 0.0f, 0.0f, 1.0f);
        // A scale of 3 does not stretch the move: the entity ends at z 1, not 3.
        EXPECT_TRUE(near(position(scaled, 0), {0, 0, 1}));
    });
}

TEST(MovementCommands, RotationsReadBackInWorldAndLocalSpace) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int parent = pivot();
        call("RotateEntity", parent, 0.0f, 30.0f, 0.0f, 0);
        const int child = pivot(parent);
        call("RotateEntity", child, 0.0f, 20.0f, 0.0f, 0);
        // With 0, the yaw reads relative to the parent: 20 of its own, 50 in the world with the
        // parent's 30.
        EXPECT_NEAR(call<float>("EntityYaw", child, 0), 20, 1e-3);
        EXPECT_NEAR(call<float>("EntityYaw", child, 1), 50, 1e-3);
        // A world yaw of 10 under the parent's 30 is stored as -20.
        call("RotateEntity", child, 0.0f, 10.0f, 0.0f, 1);
        EXPECT_NEAR(call<float>("EntityYaw", child, 1), 10, 1e-3);
        EXPECT_NEAR(call<float>("EntityYaw", child, 0), -20, 1e-3);
    });
}

TEST(MovementCommands, PointEntityAimsTheKAxisAtTheTarget) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot(), target = pivot();
        call("PositionEntity", target, 0.0f, 0.0f, 10.0f, 0);
        call("PointEntity", e, target, 0.0f);
        // A target straight along +z needs no turn.
        EXPECT_TRUE(near(angles(e, 1), {0, 0, 0}, 1e-4f));
        call("PositionEntity", target, 10.0f, 0.0f, 0.0f, 0);
        call("PointEntity", e, target, 0.0f);
        // A target on +x reads as yaw -90, the same sign as the turn test.
        EXPECT_NEAR(call<float>("EntityYaw", e, 1), -90, 1e-3);
        call("PositionEntity", target, 0.0f, 10.0f, 0.0f, 0);
        // The target is straight up, so k points along +y; the last argument is a roll, which
        // leaves k where it is.
        call("PointEntity", e, target, 15.0f);
        EXPECT_TRUE(near(row(e, 2), {0, 1, 0}, 1e-5f));
        call("PositionEntity", target, 0.0f, 0.0f, 0.0f, 0);
        call("PointEntity", e, target, 0.0f);
        // A target at the entity's own place resets the angles to 0, not the previous upward aim.
        EXPECT_TRUE(near(angles(e, 1), {0, 0, 0}, 1e-4f)) << "a target on the spot";
    });
}

TEST(MovementCommands, AlignToVectorTurnsOneAxisTowardTheVector) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot();
        // A zero vector leaves the rotation at identity.
        call("AlignToVector", e, 0.0f, 0.0f, 0.0f, 3, 1.0f);
        EXPECT_TRUE(sameRotation(entityAt(e)->getLocalRotation(), Quat()));
        // Aligning k to -z is a half turn about i, so j ends at -y.
        call("AlignToVector", e, 0.0f, 0.0f, -1.0f, 3, 1.0f);
        EXPECT_TRUE(near(row(e, 0), {1, 0, 0}, 1e-5f)) << "turned about its i axis";
        EXPECT_TRUE(near(row(e, 1), {0, -1, 0}, 1e-5f));
        EXPECT_TRUE(near(row(e, 2), {0, 0, -1}, 1e-5f));

        // Each axis; a full rate aligns it, a half rate turns half way.
        const struct {
            int axis;
            Vector wanted;
            float rate;
            Vector result;
        } cases[] = {
            {1, {0, 2, 0}, 1, {0, 1, 0}}, {2, {1, 0, 0}, 1, {1, 0, 0}},
            {3, {1, 0, 0}, 1, {1, 0, 0}}, {0, {0, 1, 0}, 0.5f, {0, 0.70710677f, 0.70710677f}},
            {3, {0, 0, 5}, 1, {0, 0, 1}},
        };
        for (const auto& c : cases) {
            const int aligned = pivot();
            call("AlignToVector", aligned, c.wanted.x, c.wanted.y, c.wanted.z, c.axis, c.rate);
            // Axis 1 reads row i, axis 2 row j, and anything else row k. The vector's length does
            // not matter: 2 and 5 still give unit axes.
            const int index = c.axis == 1 ? 0 : c.axis == 2 ? 1 : 2;
            EXPECT_TRUE(near(row(aligned, index), c.result, 1e-5f)) << c.axis;
        }

        // Under a turned parent the vector is still in world space.
        const int parent = pivot();
        call("RotateEntity", parent, 0.0f, 45.0f, 0.0f, 0);
        const int child = pivot(parent);
        // The parent's 45 degree yaw does not affect the result: k points at world up.
        call("AlignToVector", child, 0.0f, 1.0f, 0.0f, 3, 1.0f);
        EXPECT_TRUE(near(row(child, 2), {0, 1, 0}, 1e-5f));
    });
}

TEST(MovementCommands, GetMatElementReadsTheWorldMatrixAndGivesZeroOutsideIt) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int parent = pivot();
        call("PositionEntity", parent, 1.0f, 2.0f, 3.0f, 0);
        const int e = pivot(parent);
        call("PositionEntity", e, 0.0f, 5.0f, 0.0f, 0);
        call("ScaleEntity", e, 2.0f, 3.0f, 4.0f, 0);
        // The parent is at (1, 2, 3) and the child at local (0, 5, 0), so the world y is 2 + 5 =
        // 7.
        EXPECT_FLOAT_EQ(call<float>("GetMatElement", e, 3, 1), 7) << "row 3 is the position";
        // Any row of 3 or more reads the position: row 9, column 2 is the parent's z of 3.
        EXPECT_FLOAT_EQ(call<float>("GetMatElement", e, 9, 2), 3) << "so is any row above";
        // With no rotation, each axis row carries only its scale: 2, 3 and 4.
        EXPECT_TRUE(near(row(e, 0), {2, 0, 0}));
        EXPECT_TRUE(near(row(e, 1), {0, 3, 0}));
        EXPECT_TRUE(near(row(e, 2), {0, 0, 4}));
        // Turned, every element of the matrix is in play; none of them is read for an
        // element outside it.
        call("RotateEntity", e, 10.0f, 30.0f, 20.0f, 0);
        const Transform& world = entityAt(e)->getWorldTform();
        EXPECT_TRUE(near(row(e, 0), world.matrix.i));
        EXPECT_TRUE(near(row(e, 1), world.matrix.j));
        EXPECT_TRUE(near(row(e, 2), world.matrix.k));
        // A negative row or column, a column of 3 or more, or row 3 with column 3, all give 0.
        for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {0, 3}, {3, 3}, {1, 100}})
            EXPECT_EQ(call<float>("GetMatElement", e, r, c), 0) << r << "," << c;
    });
}

TEST(MovementCommands, DistancesAndAnglesBetweenEntitiesAndOfVectors) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot(), target = pivot();
        call("PositionEntity", target, 10.0f, 0.0f, 0.0f, 0);
        // A target on +x is a yaw of -90, as with VectorYaw below.
        EXPECT_NEAR(call<float>("DeltaYaw", e, target), -90, 1e-3);
        EXPECT_NEAR(call<float>("DeltaPitch", e, target), 0, 1e-3);
        EXPECT_FLOAT_EQ(call<float>("EntityDistance", e, target), 10);
        call("PositionEntity", target, 0.0f, 10.0f, 10.0f, 0);
        // A target up and ahead at 45 degrees reads as a pitch of -45, so a pitch upward is
        // negative.
        EXPECT_NEAR(call<float>("DeltaPitch", e, target), -45, 1e-3);
        // Turns across the back are wrapped into [-180, 180): the short way round.
        call("PositionEntity", target, -1.7364818f, 0.0f, -9.8480775f, 0);
        call("RotateEntity", e, 0.0f, -170.0f, 0.0f, 0);
        // The target lies at yaw 170 and the entity faces -170. The raw difference is 170 - (-170)
        // = 340, which wraps to -20.
        EXPECT_NEAR(call<float>("DeltaYaw", e, target), -20, 1e-3);
        call("PositionEntity", target, 1.7364818f, 0.0f, -9.8480775f, 0);
        call("RotateEntity", e, 0.0f, 170.0f, 0.0f, 0);
        // The mirror case: -170 - 170 = -340 wraps to 20.
        EXPECT_NEAR(call<float>("DeltaYaw", e, target), 20, 1e-3);

        EXPECT_NEAR(call<float>("VectorYaw", 1.0f, 0.0f, 0.0f), -90, 1e-4);
        EXPECT_NEAR(call<float>("VectorPitch", 1.0f, 0.0f, 0.0f), 0, 1e-4);
        EXPECT_NEAR(call<float>("VectorPitch", 0.0f, 1.0f, 0.0f), -90, 1e-4);
    });
}

TEST(MovementCommands, TFormCarriesPointsVectorsAndNormalsBetweenSpaces) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot();
        call("PositionEntity", e, 1.0f, 2.0f, 3.0f, 0);
        call("TurnEntity", e, 0.0f, 90.0f, 0.0f, 0);
        call("ScaleEntity", e, 2.0f, 1.0f, 1.0f, 0);

        // Entity e's origin is its position. A 0 for both spaces leaves a point unchanged, since 0
        // is the world.
        call("TFormPoint", 0.0f, 0.0f, 0.0f, e, 0);
        EXPECT_TRUE(near(tformed(), {1, 2, 3}));
        call("TFormPoint", 4.0f, 5.0f, 6.0f, 0, 0);
        EXPECT_TRUE(near(tformed(), {4, 5, 6}));
        call("TFormPoint", 1.0f, 0.0f, 0.0f, e, 0);
        // A point at x 1 of e is stretched to 2 by the scale, and turned onto world +z by the yaw:
        // 3 + 2 = 5.
        EXPECT_TRUE(near(tformed(), {1, 2, 5}, 1e-5f)) << "x of e is z of the world, scaled";
        call("TFormPoint", 1.0f, 2.0f, 5.0f, 0, e);
        EXPECT_TRUE(near(tformed(), {1, 0, 0}, 1e-5f)) << "and back";

        call("TFormVector", 1.0f, 0.0f, 0.0f, e, 0);
        // A vector gets the turn and the scale but not the position.
        EXPECT_TRUE(near(tformed(), {0, 0, 2}, 1e-5f)) << "no translation";

        // A plane through e's x and y axes, tilted: its normal stays perpendicular under
        // e's non-uniform scale.
        const int tilted = pivot();
        call("ScaleEntity", tilted, 4.0f, 1.0f, 1.0f, 0);
        // The normal goes through the inverse transpose: (1, 1, 0) under x scale 4 becomes (1/4,
        // 1, 0), which points along (1, 4, 0).
        call("TFormNormal", 1.0f, 1.0f, 0.0f, tilted, 0);
        const Vector normal = tformed();
        // The in-plane vector (1, -1, 0) becomes (4, -1, 0), and its dot product with (1, 4, 0) is
        // 0.
        call("TFormVector", 1.0f, -1.0f, 0.0f, tilted, 0);
        EXPECT_NEAR(normal.dot(tformed()), 0, 1e-5f);
        EXPECT_NEAR(normal.length(), 1, 1e-5f);
        EXPECT_TRUE(near(normal, Vector(1, 4, 0).normalized(), 1e-5f));
        // Going back multiplies by the scale instead: (1, 4, 0) becomes (4, 4, 0), which is (1, 1,
        // 0) once normalized.
        call("TFormNormal", 1.0f, 4.0f, 0.0f, 0, tilted);
        EXPECT_TRUE(near(tformed(), Vector(1, 1, 0).normalized(), 1e-5f)) << "and back";
    });
}

TEST(MovementCommands, ResetEntityStartsTheNextSweepWhereTheEntityIs) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot();
        call("PositionEntity", e, 1.0f, 2.0f, 3.0f, 0);
        // Positioning alone leaves the previous transform at the origin.
        EXPECT_TRUE(near(entityAt(e)->getObject()->getPreviousTform().position, {0, 0, 0}));
        call("ResetEntity", e);
        // ResetEntity copies the current place into the previous transform.
        EXPECT_TRUE(near(entityAt(e)->getObject()->getPreviousTform().position, {1, 2, 3}));
    });
}

// The commands that take a second entity check it too; AlignToVector, DeltaYaw and
// DeltaPitch check nothing, and a 0 entity of TForm is the world.
TEST(MovementCommands, EveryEntityArgumentIsCheckedWithADebugger) {
    // Each case puts the unknown entity in the argument being checked. For TFormNormal and
    // GetMatElement it is the only entity; for TFormVector it is the source space.
    const std::vector<std::pair<const char*, std::function<void(int, int)>>> cases = {
        {"PointEntity", [](int e, int unknown) { call("PointEntity", e, unknown, 0.0f); }},
        {"EntityDistance", [](int e, int unknown) { call<float>("EntityDistance", e, unknown); }},
        {"TFormPoint",
         [](int e, int unknown) { call("TFormPoint", 0.0f, 0.0f, 0.0f, e, unknown); }},
        {"TFormVector",
         [](int e, int unknown) { call("TFormVector", 0.0f, 0.0f, 0.0f, unknown, e); }},
        {"TFormNormal",
         [](int, int unknown) { call("TFormNormal", 0.0f, 1.0f, 0.0f, unknown, 0); }},
        {"GetMatElement", [](int, int unknown) { call<float>("GetMatElement", unknown, 0, 0); }},
        {"ResetEntity", [](int, int unknown) { call("ResetEntity", unknown); }},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        expectCheckedOnlyWithADebugger(
            [&command = command] {
                open3DMode();
                // Made behind the module's back: the debugger's checks do not know it.
                command(call<int>("CreatePivot", 0),
                        reinterpret_cast<int>(static_cast<Entity*>(new Pivot)));
            },
            "Entity does not exist");
    }
    // These calls must pass with or without a debugger, even with the unknown pivot.
    withAndWithoutDebugger([](bool) {
        open3DMode();
        Entity* unknown = new Pivot;
        call("AlignToVector", reinterpret_cast<int>(unknown), 1.0f, 0.0f, 0.0f, 3, 1.0f);
        call<float>("DeltaYaw", pivot(), reinterpret_cast<int>(unknown));
        call<float>("DeltaPitch", reinterpret_cast<int>(unknown), pivot());
        // Both spaces are 0, the world, which takes no entity check.
        call("TFormPoint", 0.0f, 0.0f, 0.0f, 0, 0);
    });
}

} // namespace
