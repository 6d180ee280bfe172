// The entity commands, run as a program calls them.

#include "command_test_support.h"
#include "scene3d/entities/model.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/world/command_frame.h"
#include "scene_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Parent 0 makes a root pivot. The result is the new entity's handle.
int pivot(int parent = 0) { return call<int>("CreatePivot", parent); }

std::string textOf(RuntimeString* string) { return take(string); }

std::string entityClass(int entity) { return textOf(call<RuntimeString*>("EntityClass", entity)); }

// GetChild counts from 1, so indices run from 1 to CountChildren inclusive.
std::vector<int> childrenOf(int entity) {
    std::vector<int> list;
    const int count = call<int>("CountChildren", entity);
    for (int i = 1; i <= count; ++i) list.push_back(call<int>("GetChild", entity, i));
    return list;
}

// Tree: root holds first and second, and second holds grandchild. GetChild returns 0 for indices
// 0, -1 and 3, and for a childless entity.
TEST(EntityCommands, PivotsMakeATreeThatIsWalkedInChildOrder) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int root = pivot();
        const int first = pivot(root), second = pivot(root);
        const int grandchild = pivot(second);
        EXPECT_EQ(call<int>("GetParent", first), root);
        EXPECT_EQ(call<int>("GetParent", root), 0);
        EXPECT_THAT(childrenOf(root), ElementsAre(first, second));
        EXPECT_EQ(call<int>("GetChild", root, 0), 0);
        EXPECT_EQ(call<int>("GetChild", root, -1), 0);
        EXPECT_EQ(call<int>("GetChild", root, 3), 0);
        EXPECT_EQ(call<int>("GetChild", grandchild, 1), 0) << "no children";

        call("NameEntity", grandchild, text("hat_bone"));
        call("NameEntity", root, text("body"));
        EXPECT_EQ(textOf(call<RuntimeString*>("EntityName", grandchild)), "hat_bone");
        EXPECT_EQ(call<int>("FindChild", root, text("hat_bone")), grandchild);
        // FindChild tests the entity's own name before its descendants. It matches letter case
        // exactly and looks only inside the entity's subtree, so from first it cannot reach
        // grandchild under second.
        EXPECT_EQ(call<int>("FindChild", root, text("body")), root) << "the entity itself first";
        EXPECT_EQ(call<int>("FindChild", root, text("Hat_Bone")), 0) << "letter case counts";
        EXPECT_EQ(call<int>("FindChild", first, text("hat_bone")), 0) << "only below the entity";
        EXPECT_EQ(entityClass(root), "Pivot");
        EXPECT_EQ(call<int>("GetEntityType", root), 0);
    });
}

// parent is moved to (3, 4, 5) before child is made. The child's previous transform therefore
// starts at its world place under the parent, not at the origin, and its first sweep has no
// length.
TEST(EntityCommands, MadeEntitiesAreVisibleEnabledAndStartTheirSweepWhereTheyAre) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int parent = pivot();
        call("PositionEntity", parent, 3.0f, 4.0f, 5.0f, 0);
        const int child = pivot(parent);
        SceneObject* object = entityAt(child)->getObject();
        EXPECT_TRUE(object->isVisible());
        EXPECT_TRUE(object->isEnabled());
        EXPECT_TRUE(near(object->getPreviousTform().position, {3, 4, 5}))
            << "reset under its parent";
    });
}

// HideEntity clears both the visible and the enabled flag. CopyEntity puts a visible, enabled copy
// under target, keeps the children's names and order, and carries b's local Z of 3. ShowEntity
// sets both flags again on the source.
TEST(EntityCommands, HiddenEntitiesCopyAsVisibleTreesOfTheSameShape) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int root = pivot();
        const int a = pivot(root), b = pivot(root);
        call("NameEntity", a, text("a"));
        call("NameEntity", b, text("b"));
        call("PositionEntity", b, 1.0f, 2.0f, 3.0f, 0);
        call("HideEntity", root);
        EXPECT_FALSE(entityAt(root)->isVisible());
        EXPECT_FALSE(entityAt(root)->isEnabled());
        const int target = pivot();
        const int copy = call<int>("CopyEntity", root, target);
        ASSERT_NE(copy, 0);
        EXPECT_NE(copy, root);
        EXPECT_EQ(call<int>("GetParent", copy), target);
        EXPECT_TRUE(entityAt(copy)->isVisible());
        EXPECT_TRUE(entityAt(copy)->isEnabled());
        const std::vector<int> copies = childrenOf(copy);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(textOf(call<RuntimeString*>("EntityName", copies[0])), "a");
        EXPECT_EQ(textOf(call<RuntimeString*>("EntityName", copies[1])), "b");
        EXPECT_EQ(call<float>("EntityZ", copies[1], 0), 3.0f);
        EXPECT_EQ(entityClass(copy), "Pivot");
        EXPECT_FALSE(entityAt(root)->isVisible()) << "the source stays hidden";
        call("ShowEntity", root);
        EXPECT_TRUE(entityAt(root)->isVisible());
        EXPECT_TRUE(entityAt(root)->isEnabled());
    });
}

// Freeing root frees child with it, and handle 0 is ignored, so kept is left alone in the root
// list. With a debugger, reading child afterwards reports the missing entity and ends the body
// early (ended is false).
TEST(EntityCommands, FreeEntityDeletesTheSubtreeAndForgetsItsHandles) {
    for (bool debugger : {true, false}) {
        const BodyRun run = runBody(
            [&] {
                open3DMode();
                const int root = pivot();
                const int child = pivot(root);
                const int kept = pivot();
                call("FreeEntity", 0);
                call("FreeEntity", root);
                EXPECT_EQ(Entity::getFirstRoot(), entityAt(kept));
                EXPECT_EQ(Entity::getLastRoot(), entityAt(kept));
                // Only with a debugger: without one no handle check runs, so the freed handle is
                // not touched.
                if (debugger) call<float>("EntityX", child, 0);
            },
            debugger);
        EXPECT_EQ(run.errors, debugger ? std::vector<std::string>{"error Entity does not exist"}
                                       : std::vector<std::string>{});
        EXPECT_EQ(run.ended, !debugger);
    }
}

// Moving the entity under itself or under one of its descendants would cut the subtree
// off the tree and close it into a cycle: refused with a debugger's message, and refused
// silently without one.
TEST(EntityCommands, AnEntityIsNeverParentedToItselfOrBelowItself) {
    for (bool debugger : {true, false}) {
        for (int target : {0, 1, 2}) {
            SCOPED_TRACE(std::string(debugger ? "with a debugger, " : "") + "generation " +
                         std::to_string(target));
            const BodyRun run = runBody(
                [&] {
                    open3DMode();
                    const int entity = pivot();
                    const int child = pivot(entity);
                    const int grandchild = pivot(child);
                    const int parents[] = {entity, child, grandchild};
                    // Each target (the entity itself, its child, its grandchild) is tried keeping
                    // the world place (1) and the local values (0). With a debugger, the first
                    // refusal reports and stops the body, so the checks below run only without
                    // one.
                    call("EntityParent", entity, parents[target], 1);
                    call("EntityParent", entity, parents[target], 0);
                    EXPECT_EQ(call<int>("GetParent", entity), 0);
                    EXPECT_EQ(call<int>("GetParent", grandchild), child);
                    EXPECT_EQ(Entity::getFirstRoot(), entityAt(entity));
                    EXPECT_EQ(Entity::getLastRoot(), entityAt(entity));
                    // grandchild stays at the origin, so the refused moves changed no transform
                    // along the chain.
                    EXPECT_TRUE(near(entityAt(grandchild)->getWorldPosition(), {0, 0, 0}));
                    // Moving a descendant under its own ancestor forms no cycle and is allowed.
                    call("EntityParent", grandchild, entity, 1);
                    EXPECT_EQ(call<int>("GetParent", grandchild), entity) << "moves down are fine";
                },
                debugger);
            EXPECT_EQ(run.errors,
                      debugger
                          ? std::vector<std::string>{"error Entity cannot be parented to itself!"}
                          : std::vector<std::string>{});
            EXPECT_EQ(run.ended, !debugger);
        }
    }
}

// The parent is moved to (10, 0, 0), scaled by 2 and yawed 90, and both children sit at local (1,
// 0, 0). With flag 1, kept keeps its world position and rotation as a root. With flag 0, jumping
// keeps its local values, lands at world (1, 0, 0), and has its previous transform reset there.
TEST(EntityCommands, ReparentingKeepsTheWorldPlaceOrTheLocalValues) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int parent = pivot();
        call("PositionEntity", parent, 10.0f, 0.0f, 0.0f, 0);
        call("ScaleEntity", parent, 2.0f, 2.0f, 2.0f, 0);
        call("TurnEntity", parent, 0.0f, 90.0f, 0.0f, 0);
        const int kept = pivot(parent), jumping = pivot(parent);
        for (int child : {kept, jumping}) call("PositionEntity", child, 1.0f, 0.0f, 0.0f, 0);
        const Vector world = entityAt(kept)->getWorldPosition();
        const Quat rotation = entityAt(kept)->getWorldRotation();

        call("EntityParent", kept, 0, 1);
        EXPECT_EQ(call<int>("GetParent", kept), 0);
        EXPECT_TRUE(near(entityAt(kept)->getWorldPosition(), world, 1e-4f));
        EXPECT_TRUE(sameRotation(entityAt(kept)->getWorldRotation(), rotation));

        call("EntityParent", jumping, 0, 0);
        EXPECT_TRUE(near(entityAt(jumping)->getWorldPosition(), {1, 0, 0}));
        EXPECT_TRUE(near(entityAt(jumping)->getObject()->getPreviousTform().position, {1, 0, 0}))
            << "reset where it landed";
    });
}

// A model of no kind of its own, as the model classes start.
class PlainModel : public Model {};

// With a debugger, EntityOrder on a pivot is refused with the message. Without one, the order is
// set on a hand-made model and also, unchecked, on a pivot. A model of no named kind reports class
// "Pivot".
TEST(EntityCommands, OrderIsForModelsAndCamerasAndClassesComeFromTheCasts) {
    expectCheckedOnlyWithADebugger(
        [] {
            open3DMode();
            call("EntityOrder", pivot(), 3);
        },
        "Entity is not a model or camera");

    const BodyRun run = runBody(
        [] {
            open3DMode();
            Model* model = new PlainModel;
            // A handle is the entity's Entity-base address as an int, so an entity no command made
            // can still be passed to commands.
            const int handle = reinterpret_cast<int>(static_cast<Entity*>(model));
            call("EntityOrder", handle, 3);
            EXPECT_EQ(model->getOrder(), 3);
            EXPECT_EQ(entityClass(handle), "Pivot") << "a model of no named kind";
            const int plainPivot = pivot();
            call("EntityOrder", plainPivot, 2);
            EXPECT_EQ(entityAt(plainPivot)->getObject()->getOrder(), 2) << "unchecked";
        },
        false);
    EXPECT_TRUE(run.ended);
}

// Without a debugger, the handle and mode checks do not run: a command trusts its
// arguments.
TEST(EntityCommands, HandleAndModeChecksRunOnlyWithADebugger) {
    // Each case names a misuse, holds the body that commits it, and gives the message a debugger
    // must report.
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"CreatePivot before Graphics3D", [] { pivot(); }, "3D Graphics mode not set"},
        {"CreatePivot under an unknown parent",
         [] {
             open3DMode();
             pivot(reinterpret_cast<int>(static_cast<Entity*>(new Pivot)));
         },
         "Parent entity does not exist"},
        {"an entity the module did not make",
         [] {
             open3DMode();
             call<float>("EntityX", reinterpret_cast<int>(static_cast<Entity*>(new Pivot)), 0);
         },
         "Entity does not exist"},
        {"CopyEntity checks the entity before the mode",
         [] { call<int>("CopyEntity", reinterpret_cast<int>(static_cast<Entity*>(new Pivot)), 0); },
         "Entity does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCheckedOnlyWithADebugger(c.call, c.message);
    }
}

// An entity that is no scene object, which no command makes.
class Bare : public Entity {
public:
    // Copies the Bare entity itself.
    Entity* clone() override { return new Bare(*this); }
};

// Registering bare lets the existence check pass, so the next check reports that it is not a scene
// object.
TEST(EntityCommands, KindChecksFollowTheExistenceCheck) {
    const BodyRun run = runBody(
        [] {
            open3DMode();
            Entity* bare = new Bare;
            registerEntityTree(bare);
            call<int>("GetEntityType", reinterpret_cast<int>(bare));
        },
        true);
    EXPECT_THAT(run.errors, ElementsAre("error Entity is not an object"));
}

// Without a debugger a pivot can be made before Graphics3D. Opening 3D mode afterwards leaves it
// as the first root.
TEST(EntityCommands, WithoutADebuggerAPivotCanBeMadeBefore3DAndLivesOnIntoIt) {
    const BodyRun run = runBody(
        [] {
            const int early = pivot();
            ASSERT_NE(early, 0);
            open3DMode();
            EXPECT_EQ(Entity::getFirstRoot(), entityAt(early)) << "no world was open to close";
        },
        false);
    EXPECT_TRUE(run.ended);
}

} // namespace
