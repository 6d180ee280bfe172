/*
 * Checks the entity tree's links. New entities join the end of the root list, setParent moves an
 * entity to the end of its new parent's child list, and deletion unlinks an entity and deletes its
 * children in order. Helpers walk a child list or the root list forward, and expectLinked also
 * walks backward to show both directions and the parent pointers agree. Also checked are visible
 * and enabled flags pruning whole subtrees from enumeration, the kind casts on a pivot, and clone
 * copying settings but no links.
 */
#include "scene3d/entities/pivot.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene_test_support.h"

#include <string>
#include <vector>

namespace {

// A pivot that notes its name in a log as its destructor starts.
class Recorded : public Pivot {
public:
    // The log is not owned and must outlive the entity.
    Recorded(const std::string& name, std::vector<std::string>* log) : log(log) { setName(name); }
    // The destructor body runs before the base destructor, so a parent's name is logged before its
    // children's.
    ~Recorded() override { log->push_back(getName()); }

private:
    std::vector<std::string>* log;
};

std::vector<Entity*> children(const Entity* parent) {
    std::vector<Entity*> list;
    for (Entity* child = parent->getFirstChild(); child; child = child->getNextSibling())
        list.push_back(child);
    return list;
}

std::vector<Entity*> roots() {
    std::vector<Entity*> list;
    for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling())
        list.push_back(root);
    return list;
}

// Both directions of a list agree, and its ends are the parent's (or the root list's).
void expectLinked(const Entity* parent) {
    // A null parent means the root list.
    const std::vector<Entity*> forward = parent ? children(parent) : roots();
    std::vector<Entity*> backward;
    // Inserting each entity at the front while walking from the back rebuilds forward order, for
    // comparison.
    for (Entity* e = parent ? parent->getLastChild() : Entity::getLastRoot(); e;
         e = e->getPrevSibling())
        backward.insert(backward.begin(), e);
    EXPECT_EQ(forward, backward);
    for (Entity* e : forward) EXPECT_EQ(e->getParent(), parent);
}

std::vector<std::string> names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> list;
    for (SceneObject* object : objects) list.push_back(object->getName());
    return list;
}

using EntityTree = SceneTest;

// The clone joins the root list after b, not beside a.
TEST_F(EntityTree, NewEntitiesAreAppendedToTheRootList) {
    Pivot* a = new Pivot;
    Pivot* b = new Pivot;
    Entity* copy = a->clone();
    EXPECT_EQ(roots(), (std::vector<Entity*>{a, b, copy}));
    EXPECT_EQ(copy->getParent(), nullptr);
    expectLinked(nullptr);
}

TEST_F(EntityTree, SetParentAppendsAndKeepsOrderForTheSameParent) {
    Pivot* parent = new Pivot;
    Pivot* a = new Pivot;
    Pivot* b = new Pivot;
    Pivot* c = new Pivot;
    a->setParent(parent);
    b->setParent(parent);
    c->setParent(parent);
    // Setting the same parent again leaves a in place. b, moved away and back, goes to the end,
    // and a sent to nullptr ends the root list after other.
    a->setParent(parent);
    EXPECT_EQ(children(parent), (std::vector<Entity*>{a, b, c})) << "same parent: no move";
    Pivot* other = new Pivot;
    b->setParent(other);
    b->setParent(parent);
    EXPECT_EQ(children(parent), (std::vector<Entity*>{a, c, b}));
    EXPECT_TRUE(children(other).empty());
    a->setParent(nullptr);
    EXPECT_EQ(roots(), (std::vector<Entity*>{parent, other, a}));
    expectLinked(parent);
    expectLinked(nullptr);
}

TEST_F(EntityTree, DeletingDeletesEachChildSubtreeInChildOrder) {
    std::vector<std::string> log;
    Pivot* before = new Pivot;
    Recorded* top = new Recorded("top", &log);
    Pivot* after = new Pivot;
    Recorded* first = new Recorded("first", &log);
    Recorded* second = new Recorded("second", &log);
    Recorded* third = new Recorded("third", &log);
    first->setParent(top);
    second->setParent(top);
    third->setParent(top);
    (new Recorded("first.a", &log))->setParent(first);
    (new Recorded("first.b", &log))->setParent(first);
    (new Recorded("second.a", &log))->setParent(second);

    // Deleting second unlinks it from top's list and deletes its child after it.
    delete second;
    EXPECT_EQ(log, (std::vector<std::string>{"second", "second.a"}));
    EXPECT_EQ(children(top), (std::vector<Entity*>{first, third}));
    expectLinked(top);

    log.clear();
    delete top;
    // Each child subtree of top is deleted in child order, parent before children. Only before and
    // after remain as roots.
    EXPECT_EQ(log, (std::vector<std::string>{"top", "first", "first.a", "first.b", "third"}));
    EXPECT_EQ(roots(), (std::vector<Entity*>{before, after}));
    expectLinked(nullptr);
}

TEST_F(EntityTree, HiddenAndDisabledEntitiesPruneTheirSubtrees) {
    Pivot* root = new Pivot;
    root->setName("root");
    auto add = [](const char* name, Entity* parent) {
        Pivot* p = new Pivot;
        p->setName(name);
        p->setParent(parent);
        return p;
    };
    Pivot* a = add("a", root);
    Pivot* a1 = add("a1", a);
    add("a1x", a1);
    add("a2", a);
    Pivot* b = add("b", root);
    add("b1", b);

    std::vector<SceneObject*> all;
    root->enumVisible(all);
    // enumVisible collects in pre-order.
    EXPECT_EQ(names(all), (std::vector<std::string>{"root", "a", "a1", "a1x", "a2", "b", "b1"}));

    a1->setVisible(false);
    b->setEnabled(false);
    std::vector<SceneObject*> visible, enabled;
    root->enumVisible(visible);
    root->enumEnabled(enabled);
    // Hiding a1 drops a1 and a1x from the visible list only, and disabling b drops b and b1 from
    // the enabled list only.
    EXPECT_EQ(names(visible), (std::vector<std::string>{"root", "a", "a2", "b", "b1"}));
    EXPECT_EQ(names(enabled), (std::vector<std::string>{"root", "a", "a1", "a1x", "a2"}));

    root->setVisible(false);
    visible.clear();
    root->enumVisible(visible);
    // Hiding the root empties the list, the root included.
    EXPECT_TRUE(visible.empty());
}

// A pivot is a scene object and none of the other kinds.
TEST_F(EntityTree, CastsFindTheKind) {
    Pivot* pivot = new Pivot;
    Entity* entity = pivot;
    EXPECT_EQ(entity->getObject(), pivot);
    EXPECT_EQ(entity->getCamera(), nullptr);
    EXPECT_EQ(entity->getLight(), nullptr);
    EXPECT_EQ(entity->getModel(), nullptr);
    EXPECT_EQ(entity->getMirror(), nullptr);
    EXPECT_EQ(entity->getListener(), nullptr);
}

// The clone copies name, flags and local transform but gets no parent and no children. It becomes
// the last root, so its world position equals its local one.
TEST_F(EntityTree, CloneCopiesSettingsButNotLinks) {
    Pivot* parent = new Pivot;
    Pivot* original = new Pivot;
    original->setParent(parent);
    (new Pivot)->setParent(original);
    original->setName("bone");
    original->setVisible(false);
    original->setEnabled(false);
    original->setLocalPosition({1, 2, 3});
    original->setLocalScale({2, 2, 2});
    original->setLocalRotation(rotationQuat(0.1f, 0.2f, 0.3f));

    Entity* copy = original->clone();
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getFirstChild(), nullptr);
    EXPECT_EQ(Entity::getLastRoot(), copy);
    EXPECT_EQ(copy->getName(), "bone");
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(near(copy->getLocalPosition(), {1, 2, 3}));
    EXPECT_TRUE(near(copy->getLocalScale(), {2, 2, 2}));
    EXPECT_TRUE(near(copy->getLocalRotation(), original->getLocalRotation()));
    EXPECT_TRUE(near(copy->getWorldPosition(), {1, 2, 3})) << "a root: world is local";
}

} // namespace
