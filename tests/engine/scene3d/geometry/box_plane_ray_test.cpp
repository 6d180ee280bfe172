/*
 * Checks three small geometry types: Box as a minimum and maximum corner that grows point by point
 * and tests overlap, PlaneEq as a normal n with offset d, built from three points or given
 * directly, and Ray as an origin plus a direction scaled by a time. Box emptiness runs through
 * several cases: a default box is inverted, so its first update sets both corners, and points that
 * are not numbers must not make it non-empty.
 */
#include "scene3d/geometry/box.h"
#include "scene3d/geometry/plane_eq.h"
#include "scene3d/geometry/ray.h"
#include "scene_test_support.h"

#include <limits>
#include <vector>

namespace {

// The default corners are inverted, minimum at +10000000 and maximum at -10000000, so any first
// point lowers the minimum and raises the maximum at once.
TEST(Box, EmptyBoxTakesItsFirstPointAsBothCorners) {
    Box box;
    EXPECT_TRUE(near(box.minimum, {10000000, 10000000, 10000000}));
    EXPECT_TRUE(near(box.maximum, {-10000000, -10000000, -10000000}));
    box.update({1, -2, 3});
    EXPECT_TRUE(near(box.minimum, {1, -2, 3}));
    EXPECT_TRUE(near(box.maximum, {1, -2, 3}));
    box.update({-1, 5, 3.5f});
    box.update({0, 0, 0});
    EXPECT_TRUE(near(box.minimum, {-1, -2, 0}));
    EXPECT_TRUE(near(box.maximum, {1, 5, 3.5f}));
}

// Bit 0 of the index picks the x maximum, bit 1 the y and bit 2 the z: index 5 is 101 in binary
// and gives (1,-2,3).
TEST(Box, CornerBitsChooseTheMaximum) {
    const Box box({-1, -2, -3}, {1, 2, 3});
    const Vector corners[8] = {{-1, -2, -3}, {1, -2, -3}, {-1, 2, -3}, {1, 2, -3},
                               {-1, -2, 3},  {1, -2, 3},  {-1, 2, 3},  {1, 2, 3}};
    for (int index = 0; index < 8; ++index)
        EXPECT_TRUE(near(box.corner(index), corners[index])) << index;
}

// Touching faces count: the box from x = 1 shares a face with the unit box and overlaps, while one
// from 1.01 does not. Each case is checked both ways round.
TEST(Box, OverlapIncludesTouching) {
    const Box unit({0, 0, 0}, {1, 1, 1});
    struct Case {
        Box other;
        bool overlaps;
    };
    const Case cases[] = {
        {{{0.5f, 0.5f, 0.5f}, {2, 2, 2}}, true}, {{{1, 0, 0}, {2, 1, 1}}, true},
        {{{1.01f, 0, 0}, {2, 1, 1}}, false},     {{{0, 0, -3}, {1, 1, -0.5f}}, false},
        {{{-5, -5, -5}, {5, 5, 5}}, true},       {{{0.2f, 2, 0.2f}, {0.4f, 3, 0.4f}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.overlaps(c.other), c.overlaps) << c.other.minimum << c.other.maximum;
        EXPECT_EQ(c.other.overlaps(unit), c.overlaps) << c.other.minimum << c.other.maximum;
    }
}

TEST(Box, PointsThatAreNotNumbersLeaveABoxEmpty) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Box everything({-infinity, -infinity, -infinity}, {infinity, infinity, infinity});
    struct Case {
        const char* name;
        std::vector<Vector> points;
        bool empty;
    };
    // A box stays empty when any axis only ever sees NaN; in the last case each axis gets one real
    // number from some point, so the box is not empty. An empty box overlaps not even the infinite
    // box.
    const Case cases[] = {
        {"no point", {}, true},
        {"one point", {{1, 2, 3}}, false},
        {"points far out", {{-1e30f, 0, 0}, {1e30f, 1e30f, -1e30f}}, false},
        {"not numbers", {{nan, nan, nan}, {nan, nan, nan}}, true},
        {"not numbers on one axis", {{1, nan, 3}, {2, nan, 4}}, true},
        {"one number among them", {{nan, nan, nan}, {nan, 1, nan}, {1, nan, 1}}, false},
    };
    for (const Case& c : cases) {
        Box box;
        for (const Vector& point : c.points) box.update(point);
        EXPECT_EQ(box.isEmpty(), c.empty) << c.name;
        EXPECT_EQ(box.overlaps(everything), !c.empty) << c.name;
    }
    // A box inverted on x alone is empty, and so is one with a single NaN corner.
    EXPECT_TRUE(Box({1, 0, 0}, {0, 1, 1}).isEmpty());
    EXPECT_TRUE(Box({0, 0, nan}, {1, 1, 1}).isEmpty());
    EXPECT_FALSE(Box({1, 1, 1}, {1, 1, 1}).isEmpty()) << "a single point";
}

// The three points all have y = 2, and their order gives the normal +y, so d is -2 and n·p + d is
// zero on the plane.
TEST(PlaneEq, ThroughThreePoints) {
    const PlaneEq plane({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
    EXPECT_TRUE(near(plane.n, {0, 1, 0}));
    EXPECT_FLOAT_EQ(plane.d, -2);
    // nearest projects a point onto the plane from either side.
    EXPECT_TRUE(near(plane.nearest({3, 7, -4}), {3, 2, -4}));
    EXPECT_TRUE(near(plane.nearest({3, -1, -4}), {3, 2, -4}));
}

// The plane is z = 5. The ray from (1,1,0) along (0,0,2) reaches it at time 2.5; the second ray
// starts at z = 9 and moves up, so its hit at time -4 lies behind the origin and still counts.
TEST(PlaneEq, IntersectsTheLineOfARay) {
    const PlaneEq plane({0, 0, 1}, -5);
    EXPECT_TRUE(near(plane.intersect({{1, 1, 0}, {0, 0, 2}}), {1, 1, 5}));
    EXPECT_TRUE(near(plane.intersect({{0, 0, 9}, {1, 0, 1}}), {-4, 0, 5}))
        << "behind the origin is on the line too";
}

// at(t) is origin plus direction times t: at 1, (1,2,3) + (2,0,-2) = (3,2,1); negative times go
// backwards.
TEST(Ray, PointAtATime) {
    const Ray ray({1, 2, 3}, {2, 0, -2});
    EXPECT_TRUE(near(ray.at(0), {1, 2, 3}));
    EXPECT_TRUE(near(ray.at(1), {3, 2, 1}));
    EXPECT_TRUE(near(ray.at(-0.5f), {0, 2, 4}));
}

} // namespace
