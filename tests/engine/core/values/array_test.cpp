/*
 * Tests array and vector routines on records laid out the way compiled code lays them out.
 * ebDimArray turns each stored highest index into a running product of sizes and allocates zeroed
 * elements. ebUndimArray releases the strings and object references held in the elements and
 * clears the data pointer. basic_create and basic_destroy bracket each fixture test.
 */
#include "core/boundary/ex.h"
#include "core/strings/runtime_string.h"
#include "core/values/array_routines.h"
#include "core/values/basic_commands.h"
#include "core/values/object_lifetime.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace {

// An array variable as compiled code lays it out: the header, then the extents.
template <int N> struct ArrayRecord {
    ArrayBlock block;
    int32_t extents[N];
};

// The header takes 12 bytes (data pointer, kind and dimension count), and the extents must follow
// it directly.
static_assert(offsetof(ArrayRecord<2>, extents) == 12);

// Builds a record with no data yet, the given element kind, N dimensions and each dimension's
// highest index.
template <int N> ArrayRecord<N> array(int32_t kind, const std::array<int32_t, N>& highest) {
    ArrayRecord<N> a{{nullptr, kind, N}, {}};
    for (int k = 0; k < N; ++k) a.extents[k] = highest[k];
    return a;
}

// Runs action and returns its ebEx message. It returns "(silent)" for an exception without a
// message and "" when nothing was thrown.
std::string errorOf(void (*action)()) {
    try {
        action();
    } catch (const ebEx& ex) {
        return ex.err ? ex.err : "(silent)";
    }
    return "";
}

class Arrays : public ::testing::Test {
protected:
    void SetUp() override { basic_create(); }
    void TearDown() override { basic_destroy(); }
};

TEST_F(Arrays, DimTurnsHighestIndicesIntoRunningProductsOfZeroedElements) {
    ArrayRecord<2> a = array<2>(intKind, {3, 2});
    EXPECT_EQ(ebDimArray(&a.block), 0);
    // Highest indices 3 and 2 mean sizes 4 and 3, so the extents become 4 and 4 * 3 = 12 elements.
    EXPECT_EQ(a.extents[0], 4);
    EXPECT_EQ(a.extents[1], 12);
    ASSERT_NE(a.block.data, nullptr);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(a.block.data[i].i, 0) << i;
    ebUndimArray(&a.block);
    EXPECT_EQ(a.block.data, nullptr);
    // A second Undim, on an array that has no data, is allowed.
    ebUndimArray(&a.block);

    ArrayRecord<3> cube = array<3>(floatKind, {1, 0, 4});
    ebDimArray(&cube.block);
    // Sizes 2, 1 and 5 give the running products 2, 2 and 10.
    EXPECT_EQ(cube.extents[0], 2);
    EXPECT_EQ(cube.extents[1], 2);
    EXPECT_EQ(cube.extents[2], 10);
    ebUndimArray(&cube.block);

    ArrayRecord<1> empty = array<1>(intKind, {-1});
    ebDimArray(&empty.block);
    // Highest index -1 means size 0, an empty array.
    EXPECT_EQ(empty.extents[0], 0);
    ebUndimArray(&empty.block);
}

TEST_F(Arrays, SizesThatCannotBeAllocatedAreRefused) {
    // These are static so that the captureless lambdas passed to errorOf can reach them.
    static ArrayRecord<1> negative;
    static ArrayRecord<2> huge;
    negative = array<1>(intKind, {-2});
    // 65536 * 65536 elements cannot be counted in 32 bits, so Dim refuses this size just as it
    // refuses the size -1 that comes from -2.
    huge = array<2>(intKind, {65535, 65535});
    EXPECT_EQ(errorOf([] { ebDimArray(&negative.block); }), "Array index out of bounds");
    EXPECT_EQ(errorOf([] { ebDimArray(&huge.block); }), "Array index out of bounds");
    EXPECT_EQ(huge.extents[0], 65535) << "a refused Dim leaves the extents alone";
    EXPECT_EQ(huge.block.data, nullptr);
}

TEST_F(Arrays, UndimReleasesStringsAndObjectReferences) {
    ArrayRecord<1> names = array<1>(stringKind, {2});
    ebDimArray(&names.block);
    // Element 1 is left null, so Undim has to handle null strings among real ones.
    names.block.data[0].s = new RuntimeString("a");
    names.block.data[2].s = new RuntimeString("c");
    ebUndimArray(&names.block);
    EXPECT_EQ(activeStringCount(), 0);

    ObjectType things{};
    // Each list head points back to itself, so both lists start with no objects.
    things = ObjectType{objectKind,
                        {nullptr, &things.used, &things.used, nullptr, 0},
                        {nullptr, &things.free, &things.free, nullptr, 0},
                        0};
    ArrayRecord<1> refs = array<1>(objectKind, {1});
    ebDimArray(&refs.block);
    ObjectCell* thing = ebObjNew(&things);
    ebObjStore(&refs.block.data[1].object, thing);
    // The object is deleted, but the array still references it, so it stays unreleased until Undim
    // drops that reference.
    ebObjDelete(thing);
    EXPECT_EQ(unreleasedObjectCount(), 1);
    ebUndimArray(&refs.block);
    EXPECT_EQ(unreleasedObjectCount(), 0);
}

TEST_F(Arrays, VectorsStartZeroedAndReleaseTheirStrings) {
    TypeDescriptor stringElement{stringKind};
    VectorType vector{vectorKind, 5, &stringElement};
    // Allocates the five string elements of the vector type, each starting null.
    Value* block = ebVecAlloc(&vector);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(block[i].s, nullptr);
    block[4].s = new RuntimeString("last");
    ebVecFree(block, &vector);
    EXPECT_EQ(activeStringCount(), 0);
}

TEST(BoundsRoutines, RaiseTheirErrors) {
    EXPECT_EQ(errorOf(ebArrayBoundsEx), "Array index out of bounds");
    EXPECT_EQ(errorOf(ebVecBoundsEx), "Ember array index out of bounds");
    EXPECT_EQ(errorOf(ebNullObjEx), "Object does not exist");
}

} // namespace
