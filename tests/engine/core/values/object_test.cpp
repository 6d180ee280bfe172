/*
 * Tests the runtime's object model for user Types. Each TypeRecord builds the header compiled code
 * lays out, a used ring and a free ring whose sentinels point to themselves, followed by the field
 * type pointers. Objects are created into the used ring, walked with First, Next, Last and Prev,
 * reordered with Insert, deleted, compared, turned into integer handles and printed as text. A
 * deleted object stays linked while a variable or field still references it, which is the
 * difference between liveObjectCount and unreleasedObjectCount.
 */
#include "core/strings/runtime_string.h"
#include "core/values/basic_commands.h"
#include "core/values/object_handles.h"
#include "core/values/object_lifetime.h"
#include "core/values/object_order.h"
#include "core/values/object_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// Shared field descriptors; stringVector is a three-element vector whose elements are strings.
TypeDescriptor intField{intKind};
TypeDescriptor floatField{floatKind};
TypeDescriptor stringField{stringKind};
TypeDescriptor cStringField{cStringKind};
VectorType stringVector{vectorKind, 3, &stringField};

// A Type record as compiled code lays it out: the header, then the field types.
template <int N> struct TypeRecord {
    // The header the runtime reads: kind, the used and free rings, and the field count.
    ObjectType type;
    // Must sit directly after type, where the runtime looks for the field types.
    TypeDescriptor* fields[N];

    explicit TypeRecord(const std::array<TypeDescriptor*, N>& fieldTypes) {
        type.kind = objectKind;
        // Each ring starts empty, with its sentinel's next and prev pointing at the sentinel
        // itself.
        type.used = ObjectCell{nullptr, &type.used, &type.used, nullptr, 0};
        type.free = ObjectCell{nullptr, &type.free, &type.free, nullptr, 0};
        type.fieldCount = N;
        for (int i = 0; i < N; ++i) fields[i] = fieldTypes[i];
    }
    // The rings point into this record's own storage, so a copy would still point into the
    // original.
    TypeRecord(const TypeRecord&) = delete;
};

// Type Item: Field id%, name$, link.Item, score#
enum { ID, NAME, LINK, SCORE };

class Objects : public ::testing::Test {
protected:
    void SetUp() override {
        basic_create();
        // LINK is filled in once the record exists, so link.Item refers to the Item type itself.
        items_.fields[LINK] = reinterpret_cast<TypeDescriptor*>(&items_.type);
    }
    void TearDown() override { basic_destroy(); }

    // Sets only the ID field; the other fields keep what ebObjNew gave them.
    ObjectCell* newItem(int id) {
        ObjectCell* item = ebObjNew(&items_.type);
        item->fields[ID].i = id;
        return item;
    }

    std::vector<ObjectCell*> newItems(int count) {
        std::vector<ObjectCell*> made;
        for (int id = 1; id <= count; ++id) made.push_back(newItem(id));
        return made;
    }

    // Walks the used ring front to back; deleted objects still in the ring are skipped.
    std::vector<int> idsForward() {
        std::vector<int> ids;
        for (ObjectCell* o = ebObjFirst(&items_.type); o; o = ebObjNext(o))
            ids.push_back(o->fields[ID].i);
        return ids;
    }

    std::vector<int> idsBackward() {
        std::vector<int> ids;
        for (ObjectCell* o = ebObjLast(&items_.type); o; o = ebObjPrev(o))
            ids.push_back(o->fields[ID].i);
        return ids;
    }

    // ebObjToStr returns a string the caller deletes; copying and deleting it keeps the string
    // count balanced.
    static std::string text(ObjectCell* object) {
        RuntimeString* s = ebObjToStr(object);
        const std::string copy = *s;
        delete s;
        return copy;
    }

    TypeRecord<4> items_{{&intField, &stringField, nullptr, &floatField}};
};

// Pins the offset at which compiled code places the field types after the header.
static_assert(offsetof(TypeRecord<4>, fields) == 48, "field types follow the header");

// ebObjStore counts a reference, so deleting o[1] clears its fields and drops it from walks, but
// its cell stays in the ring until that reference goes. That is why liveObjectCount is 3 and
// unreleasedObjectCount is 4.
TEST_F(Objects, NewObjectsJoinTheEndAndWalksSkipDeletedOnes) {
    const std::vector<ObjectCell*> o = newItems(4);
    EXPECT_EQ(idsForward(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(idsBackward(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(o[0]->fields, o[0]->values()) << "a live object's fields are its own values";

    ObjectCell* variable = nullptr;
    ebObjStore(&variable, o[1]);
    ebObjDelete(o[1]);
    EXPECT_EQ(o[1]->fields, nullptr);
    EXPECT_EQ(idsForward(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(idsBackward(), (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(ebObjNext(o[1]), o[2]) << "a deleted object still referenced stays in the ring";
    EXPECT_EQ(ebObjPrev(o[1]), o[0]);
    EXPECT_EQ(liveObjectCount(), 3);
    EXPECT_EQ(unreleasedObjectCount(), 4);

    ebObjStore(&variable, nullptr);
    EXPECT_EQ(unreleasedObjectCount(), 3) << "the last reference gone, the cell is free";
    ebObjDelete(o[1]);
    EXPECT_EQ(liveObjectCount(), 3) << "deleting twice does nothing";
}

// ebObjInsBefore(a, b) moves a to just before b. Moving an object relative to itself changes
// nothing, and both walk directions are checked so that the next and prev links agree.
TEST_F(Objects, InsertMovesAnObjectBeforeOrAfterAnother) {
    const std::vector<ObjectCell*> o = newItems(4);
    ebObjInsBefore(o[3], o[0]);
    EXPECT_EQ(idsForward(), (std::vector<int>{4, 1, 2, 3}));
    ebObjInsAfter(o[3], o[2]);
    EXPECT_EQ(idsForward(), (std::vector<int>{1, 2, 3, 4}));
    ebObjInsAfter(o[0], o[2]);
    EXPECT_EQ(idsForward(), (std::vector<int>{2, 3, 1, 4}));
    ebObjInsBefore(o[1], o[1]);
    ebObjInsAfter(o[1], o[1]);
    EXPECT_EQ(idsForward(), (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(idsBackward(), (std::vector<int>{4, 1, 3, 2}));
}

// The For Each variable holds the current object, so deleting it still lets the walk find the next
// one. At the end the variable is null and the deleted objects have been released.
TEST_F(Objects, ForEachGoesOnAfterTheCurrentObjectIsDeleted) {
    newItems(5);
    std::vector<int> visited;
    ObjectCell* item = nullptr;
    for (bool more = ebObjEachFirst(&item, &items_.type); more; more = ebObjEachNext(&item)) {
        visited.push_back(item->fields[ID].i);
        if (item->fields[ID].i % 2 == 0) ebObjDelete(item);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(idsForward(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(liveObjectCount(), 3);
    EXPECT_EQ(unreleasedObjectCount(), 3) << "the loop let go of the deleted objects";
}

// The 2 variants assign the loop variable without counting, so each refCount stays at 1 during and
// after the walk.
TEST_F(Objects, UncountedForEachLeavesReferencesAlone) {
    const std::vector<ObjectCell*> o = newItems(3);
    std::vector<int> visited;
    ObjectCell* item = nullptr;
    for (bool more = ebObjEachFirst2(&item, &items_.type); more; more = ebObjEachNext2(&item)) {
        visited.push_back(item->fields[ID].i);
        EXPECT_EQ(item->refCount, 1);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    for (ObjectCell* cell : o) EXPECT_EQ(cell->refCount, 1);
}

// ebObjCompare gives 0 when both values are the same and 1 otherwise. A deleted object counts as
// no object, so it equals null and equals another deleted object.
TEST_F(Objects, CompareTellsWhetherTwoValuesAreTheSameLiveObject) {
    const std::vector<ObjectCell*> o = newItems(4);
    ObjectCell* hold2 = nullptr;
    ObjectCell* hold3 = nullptr;
    ebObjStore(&hold2, o[2]);
    ebObjStore(&hold3, o[3]);
    ebObjDelete(o[2]);
    ebObjDelete(o[3]);
    const struct {
        ObjectCell* a;
        ObjectCell* b;
        int result;
    } cases[] = {
        {o[0], o[0], 0}, {o[0], o[1], 1},    {nullptr, nullptr, 0}, {o[0], nullptr, 1},
        {o[2], o[3], 0}, {o[2], nullptr, 0}, {o[2], o[0], 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ebObjCompare(c.a, c.b), c.result);
}

// Handles are given out in order of first request and kept per object. Lookup checks the type and
// that the object is live. A deleted object gives 0, and its number is not reused. A new basic
// runtime starts numbering from 1 again.
TEST_F(Objects, HandlesCountFromOneAndDieWithTheirObject) {
    const std::vector<ObjectCell*> o = newItems(3);
    TypeRecord<1> others{{&intField}};
    EXPECT_EQ(ebObjToHandle(o[1]), 1);
    EXPECT_EQ(ebObjToHandle(o[0]), 2);
    EXPECT_EQ(ebObjToHandle(o[1]), 1);
    EXPECT_EQ(ebObjToHandle(nullptr), 0);
    EXPECT_EQ(ebObjFromHandle(2, &items_.type), o[0]);
    EXPECT_EQ(ebObjFromHandle(2, &others.type), nullptr) << "a handle of another type";
    EXPECT_EQ(ebObjFromHandle(3, &items_.type), nullptr) << "never given out";

    ObjectCell* hold = nullptr;
    ebObjStore(&hold, o[0]);
    ebObjDelete(o[0]);
    EXPECT_EQ(ebObjFromHandle(2, &items_.type), nullptr);
    EXPECT_EQ(ebObjToHandle(o[0]), 0);
    EXPECT_EQ(ebObjToHandle(o[2]), 3) << "handles are not reused within a run";

    basic_destroy();
    basic_create();
    EXPECT_EQ(ebObjFromHandle(1, &items_.type), nullptr);
    EXPECT_EQ(ebObjToHandle(o[2]), 1) << "a new run counts from 1 again";
}

// A vector field is allocated at creation with null elements. Deleting an object releases its
// string fields, the strings inside its vectors and its object references. Here that drops the
// last reference to the deleted target, so both cells are freed.
TEST_F(Objects, DeleteReleasesWhatItsFieldsHold) {
    TypeRecord<3> holders{{&stringField, reinterpret_cast<TypeDescriptor*>(&items_.type),
                           reinterpret_cast<TypeDescriptor*>(&stringVector)}};
    ObjectCell* target = newItem(1);
    ObjectCell* holder = ebObjNew(&holders.type);
    ASSERT_NE(holder->fields[2].vector, nullptr) << "a vector field starts allocated";
    for (int i = 0; i < stringVector.count; ++i) EXPECT_EQ(holder->fields[2].vector[i].s, nullptr);

    holder->fields[0].s = new RuntimeString("name");
    holder->fields[2].vector[1].s = new RuntimeString("element");
    ebObjStore(&holder->fields[1].object, target);
    ebObjDelete(target);
    EXPECT_EQ(activeStringCount(), 2);
    EXPECT_EQ(unreleasedObjectCount(), 2) << "the field keeps the deleted target linked";

    ebObjDelete(holder);
    EXPECT_EQ(activeStringCount(), 0);
    EXPECT_EQ(unreleasedObjectCount(), 0);
    EXPECT_EQ(ebObjFirst(&items_.type), nullptr);
}

TEST_F(Objects, DeleteEachDeletesEveryLiveObject) {
    const std::vector<ObjectCell*> o = newItems(4);
    // The second object is deleted and kept linked only by the first one's field:
    // deleting the first frees it in the middle of the walk.
    ebObjStore(&o[0]->fields[LINK].object, o[1]);
    ebObjDelete(o[1]);
    // The walk must cope with o[1] being freed by the deletion of o[0], part way through.
    ebObjDeleteEach(&items_.type);
    EXPECT_EQ(liveObjectCount(), 0);
    EXPECT_EQ(unreleasedObjectCount(), 0);
    EXPECT_EQ(ebObjFirst(&items_.type), nullptr);
    EXPECT_EQ(ebObjLast(&items_.type), nullptr);
}

// Creating 1100 objects, deleting them all and creating 1100 again checks that reused cells still
// come back in creation order.
TEST_F(Objects, ManyObjectsKeepTheirOrderAcrossRefills) {
    const int count = 1100;
    const std::vector<ObjectCell*> o = newItems(count);
    std::vector<int> expected;
    for (int id = 1; id <= count; ++id) expected.push_back(id);
    EXPECT_EQ(idsForward(), expected);
    ebObjDeleteEach(&items_.type);
    newItems(count);
    EXPECT_EQ(idsForward(), expected) << "recycled cells";
    EXPECT_EQ(unreleasedObjectCount(), count);
}

TEST_F(Objects, TextFormShowsFieldsAndNesting) {
    ObjectCell* item = newItem(7);
    item->fields[NAME].s = new RuntimeString("seven");
    item->fields[SCORE].f = 1.5f;
    EXPECT_EQ(text(item), "[7,\"seven\",[NULL],1.5]");
    EXPECT_EQ(text(nullptr), "[NULL]");

    ObjectCell* other = newItem(8);
    EXPECT_EQ(text(other), "[8,\"\",[NULL],0.0]") << "a null string is an empty pair of quotes";

    ebObjStore(&item->fields[LINK].object, other);
    EXPECT_EQ(text(item), "[7,\"seven\",[8,\"\",[NULL],0.0],1.5]");
    ebObjStore(&other->fields[LINK].object, item);
    EXPECT_EQ(text(item), "[7,\"seven\",[8,\"\",[ROOT],0.0],1.5]");

    ebObjDelete(other);
    EXPECT_EQ(text(item), "[7,\"seven\",[NULL],1.5]");
    EXPECT_EQ(text(other), "[NULL]");

    TypeRecord<2> odd{{&cStringField, reinterpret_cast<TypeDescriptor*>(&stringVector)}};
    EXPECT_EQ(text(ebObjNew(&odd.type)), "[???,???]");
}

// Nesting stops at eight open levels: the printer writes .... in place of the next object, then
// closes every level. The cycle never returns to start, so only this limit ends the text.
TEST_F(Objects, TextFormStopsAtEightLevels) {
    ObjectCell* start = newItem(0);
    ObjectCell* a = newItem(1);
    ObjectCell* b = newItem(2);
    ebObjStore(&start->fields[LINK].object, a);
    ebObjStore(&a->fields[LINK].object, b);
    ebObjStore(&b->fields[LINK].object, a); // a cycle that does not pass through start

    std::string expected = "[0,\"\",";
    // Levels 1 to 7 alternate between a (id 1) and b (id 2).
    for (int level = 1; level < 8; ++level)
        expected += "[" + std::to_string(level % 2 ? 1 : 2) + ",\"\",";
    expected += "....";
    for (int level = 1; level < 8; ++level) expected += ",0.0]";
    expected += ",0.0]";
    EXPECT_EQ(text(start), expected);
    EXPECT_EQ(activeStringCount(), 0);
}

} // namespace
