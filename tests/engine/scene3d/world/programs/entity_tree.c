#include "ember_commands.h"

/* Builds a small entity tree in a 3D mode, moves it and checks every position itself: a
   wrong one ends the program with a runtime error that names it. */

static float absolute(float value) { return value < 0 ? -value : value; }

static void expectNear(float actual, float expected, const char* what) {
    if (absolute(actual - expected) > 0.001f) RuntimeError(_ebStrConst(what));
}

static void expectWorld(int entity, float x, float y, float z, const char* what) {
    expectNear(EntityX(entity, 1), x, what);
    expectNear(EntityY(entity, 1), y, what);
    expectNear(EntityZ(entity, 1), z, what);
}

void __MAIN(void) {
    int body, arm, hand;
    Graphics3D(160, 120, 0, 2);
    DebugLog(_ebStrConst("3d mode open"));

    body = CreatePivot(0);
    arm = CreatePivot(body);
    hand = CreatePivot(arm);
    NameEntity(hand, _ebStrConst("hand"));
    if (FindChild(body, _ebStrConst("hand")) != hand) RuntimeError(_ebStrConst("hand not found"));
    if (GetParent(hand) != arm || CountChildren(body) != 1)
        RuntimeError(_ebStrConst("tree not as built"));

    /* A world position under a scaled parent is kept in the parent's units. */
    PositionEntity(body, 10, 0, 0, 0);
    ScaleEntity(body, 2, 2, 2, 0);
    PositionEntity(arm, 5, 0, 0, 1);
    expectNear(EntityX(arm, 0), -2.5f, "arm local x");
    expectWorld(arm, 5, 0, 0, "arm in the world");
    PositionEntity(hand, 0, 1, 0, 0);
    expectWorld(hand, 5, 2, 0, "hand in the world");

    /* Turning the body carries the subtree round; moving it goes along its own z axis. */
    TurnEntity(body, 0, 90, 0, 0);
    expectWorld(arm, 10, 0, -5, "arm after the turn");
    MoveEntity(body, 0, 0, 1);
    expectWorld(body, 9, 0, 0, "body after the move");
    expectWorld(hand, 9, 2, -5, "hand after the move");
    expectNear(EntityYaw(hand, 1), 90, "hand yaw in the world");
    expectNear(GetMatElement(hand, 3, 2), -5, "hand matrix position");
    expectNear(GetMatElement(hand, 0, 5), 0, "matrix column beyond");
    expectNear(EntityDistance(body, hand), 5.3851648f, "body to hand");
    TFormPoint(0, 0, 0, hand, body);
    expectNear(TFormedX(), -2.5f, "hand in body space x");
    expectNear(TFormedY(), 1, "hand in body space y");

    /* Out of the tree with its world place kept; then turned to face backwards. */
    EntityParent(hand, 0, 1);
    if (GetParent(hand) != 0 || CountChildren(arm) != 0)
        RuntimeError(_ebStrConst("hand still in the tree"));
    expectWorld(hand, 9, 2, -5, "hand at the root");
    expectNear(EntityX(hand, 0), 9, "hand local x at the root");
    AlignToVector(hand, 0, 0, -1, 3, 1);
    expectNear(absolute(EntityYaw(hand, 1)), 180, "hand turned round");

    expectNear(Stats3D(7), 0, "no such statistic");
    if (PickedTriangle() != 65535) RuntimeError(_ebStrConst("a pick before any pick"));
    DebugLog(_ebStrConst("entity tree checked"));
}
