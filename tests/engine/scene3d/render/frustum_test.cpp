// View volumes and the heap that orders cameras.

#include "scene3d/render/frustum.h"
#include "scene3d/render/order_heap.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

::testing::AssertionResult samePlane(const PlaneEq& actual, const PlaneEq& expected) {
    // A plane matches when its normal is near the expected one by the helper's default tolerance
    // and its offset d is within 1e-3 of the expected offset.
    if (near(actual.n, expected.n) && within(actual.d, expected.d, 1e-3f))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.n << " " << actual.d << " is not " << expected.n << " " << expected.d;
}

TEST(Frustum, ACameraVolumeHasInwardPlanesThroughItsCorners) {
    // Near 1, far 1000 and a near rectangle 2 wide and 1.5 high: corner 0 is (-1, 0.75, 1), and
    // the far corners are the near ones scaled by far / near, so corner 6 is (1, -0.75, 1) × 1000.
    const Frustum volume(1, 1000, 2, 1.5f);
    EXPECT_TRUE(near(volume.points[0], {-1, 0.75f, 1}));
    EXPECT_TRUE(near(volume.points[2], {1, -0.75f, 1}));
    EXPECT_TRUE(near(volume.points[6], {1000, -750, 1000}, 1e-2f));
    EXPECT_TRUE(near(volume.points[Frustum::eye], {0, 0, 0}));
    // A point inside gives a positive n·p + d. The near plane z = 1 is {0, 0, 1} with d = -1, so a
    // point at z = 10 gives 9 and the eye gives -1.
    EXPECT_TRUE(samePlane(volume.planes[Frustum::nearPlane], {{0, 0, 1}, -1}));
    EXPECT_TRUE(samePlane(volume.planes[Frustum::farPlane], {{0, 0, -1}, 1000}));
    // The side planes pass through the eye and face the inside: 45 degrees left and right
    // for a width of 2 at distance 1.
    const float half = 0.70710677f;
    EXPECT_TRUE(samePlane(volume.planes[Frustum::left], {{half, 0, half}, 0}));
    EXPECT_TRUE(samePlane(volume.planes[Frustum::right], {{-half, 0, half}, 0}));
    // The top plane goes through the eye and the corner (0, 0.75, 1). Its inward normal is (0, -1,
    // 0.75) scaled to unit length, which is (0, -0.8, 0.6).
    EXPECT_TRUE(samePlane(volume.planes[Frustum::top], {{0, -0.8f, 0.6f}, 0}));
    EXPECT_TRUE(samePlane(volume.planes[Frustum::bottom], {{0, 0.8f, 0.6f}, 0}));
}

TEST(Frustum, CullKeepsWhatTouchesTheVolume) {
    // A width of 2 at distance 1 puts both side planes at 45 degrees, so at z = 10 the left plane
    // lies at x = -10.
    const Frustum volume(1, 100, 2, 2);
    struct Case {
        const char* what;
        std::vector<Vector> points;
        bool inView;
    };
    // These cases expect a set to be dropped only when every point is outside one and the same
    // plane. In the last case each point is outside a different side plane, so the set is kept
    // although neither point is inside.
    const Case cases[] = {
        {"straight ahead", {{0, 0, 10}}, true},
        {"behind the eye", {{0, 0, -1}}, false},
        {"nearer than near", {{0, 0, 0.5f}}, false},
        {"beyond far", {{0, 0, 101}}, false},
        {"exactly on the left plane", {{-10, 0, 10}}, true},
        {"just outside the left plane", {{-10.01f, 0, 10}}, false},
        {"a box across the left plane", {{-20, 0, 10}, {0, 0, 10}}, true},
        {"outside the left and the right plane", {{-20, 0, 10}, {20, 0, 10}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume.cull(c.points.data(), static_cast<int>(c.points.size())), c.inView)
            << c.what;
    EXPECT_TRUE(volume.cullBox(Box({-1, -1, 50}, {1, 1, 60})));
    // This box lies entirely beyond the far plane at z = 100.
    EXPECT_FALSE(volume.cullBox(Box({-1, -1, 150}, {1, 1, 160})));
}

TEST(Frustum, AMirroredVolumeStillFacesInwards) {
    const Frustum volume(1, 100, 2, 2);
    // The mirror negates y and has a determinant of -1, which reverses the handedness of the
    // corners. The carried planes must still face inwards: the eye stays outside the near plane,
    // and a point ahead stays inside.
    const Transform mirror(Matrix({1, 0, 0}, {0, -1, 0}, {0, 0, 1}), {0, 0, 0});
    const Transform moved(Matrix(), {5, 0, 0});
    for (const Transform& tform : {mirror, moved}) {
        const Frustum carried(volume, tform);
        EXPECT_LT(carried.planes[Frustum::nearPlane].distance(carried.points[Frustum::eye]), 0);
        const Vector ahead = tform.transformPoint({0, 0.5f, 10});
        EXPECT_TRUE(carried.cull(&ahead, 1));
        const Vector behind = tform.transformPoint({0, 0, -10});
        EXPECT_FALSE(carried.cull(&behind, 1));
    }
}

struct Item {
    int key;
    int id;
};

struct KeyOf {
    // The heap stores pointers and reads each key through them, so the items must outlive the
    // heap.
    int operator()(const Item* item) const { return item->key; }
};

std::vector<int> drain(OrderHeap<Item, KeyOf>& heap) {
    std::vector<int> ids;
    // The loop reads the top before each pop and stops once the heap is empty.
    for (; !heap.empty(); heap.pop()) ids.push_back(heap.top()->id);
    return ids;
}

TEST(OrderHeap, LargestFirstAndTheSameOrderForTheSamePushes) {
    // The keys repeat (three 0s and two 5s), so the final check also covers the order of ties.
    std::vector<Item> items = {{0, 1}, {5, 2}, {-1, 3}, {5, 4}, {0, 5}, {2, 6}, {0, 7}};
    OrderHeap<Item, KeyOf> heap{KeyOf{}};
    for (Item& item : items) heap.push(&item);
    const std::vector<int> first = drain(heap);
    ASSERT_EQ(first.size(), items.size());
    std::vector<int> keys;
    // The ids run from 1, so id - 1 indexes the vector.
    for (int id : first) keys.push_back(items[id - 1].key);
    EXPECT_EQ(keys, (std::vector<int>{5, 5, 2, 0, 0, 0, -1}));
    // The same pointers are pushed again in the same order, so ties must come out exactly as they
    // did in the first drain.
    for (Item& item : items) heap.push(&item);
    EXPECT_EQ(drain(heap), first) << "a heap emptied and filled again behaves the same";
}

} // namespace
