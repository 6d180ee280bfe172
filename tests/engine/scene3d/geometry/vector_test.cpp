/*
 * Checks Vector arithmetic, products, lengths and comparisons. Equality and lessThan both allow a
 * difference of one millionth per component. lessThan orders by x, then y, then z, and moves to
 * the next component only when the earlier ones are within that tolerance.
 */
#include "scene3d/geometry/vector.h"
#include "scene_test_support.h"

#include <cmath>

namespace {

TEST(Vector, ArithmeticIsComponentWise) {
    const Vector a(1, 2, 3), b(4, -5, 6);
    EXPECT_TRUE(near(Vector(), Vector(0, 0, 0)));
    EXPECT_TRUE(near(a + b, {5, -3, 9}));
    EXPECT_TRUE(near(a - b, {-3, 7, -3}));
    EXPECT_TRUE(near(a * 2, {2, 4, 6}));
    EXPECT_TRUE(near(b / 2, {2, -2.5f, 3}));
    EXPECT_TRUE(near(a.negate(), {-1, -2, -3}));
    Vector scaled = a;
    scaled *= -1;
    EXPECT_TRUE(near(scaled, {-1, -2, -3}));
    scaled.clear();
    EXPECT_TRUE(near(scaled, {0, 0, 0}));
    EXPECT_FLOAT_EQ(a.dot(b), 4 - 10 + 18);
}

TEST(Vector, CrossFollowsTheRightHandRule) {
    EXPECT_TRUE(near(Vector(1, 0, 0).cross({0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(near(Vector(0, 1, 0).cross({0, 0, 1}), {1, 0, 0}));
    // (2·6 - 3·5, 3·4 - 1·6, 1·5 - 2·4) gives (-3, 6, -3).
    EXPECT_TRUE(near(Vector(1, 2, 3).cross({4, 5, 6}), {-3, 6, -3}));
}

TEST(Vector, LengthDistanceAndNormalising) {
    // The lengths 3, 4 and 12 give 13; the distance from (1,1,1) to (4,5,1) is a 3-4-5 triangle.
    EXPECT_FLOAT_EQ(Vector(3, 4, 12).length(), 13);
    EXPECT_FLOAT_EQ(Vector(1, 1, 1).distance({4, 5, 1}), 5);
    EXPECT_TRUE(near(Vector(0, 3, 4).normalized(), {0, 0.6f, 0.8f}));
    Vector v(0, 0, -7);
    // normalize works in place, where normalized returns a copy.
    v.normalize();
    EXPECT_TRUE(near(v, {0, 0, -1}));
    EXPECT_TRUE(std::isnan(Vector().normalized().x)) << "a zero vector has no direction";
}

TEST(Vector, EqualityAndOrderAllowOneMillionth) {
    struct Case {
        Vector a, b;
        bool equal, less, greater;
    };
    // A difference of 1e-5 in x decides the order even though y and z are equal; a difference of
    // 5e-7 in x is ignored, so y, and in the last of those cases z, decides it.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true, false, false},
        {{1, 2, 3}, {1.0000005f, 2, 3}, true, false, false},
        {{1, 2, 3}, {1.00001f, 2, 3}, false, true, false},
        {{1, 2, 3}, {0.99999f, 5, 5}, false, false, true},
        {{1, 2, 3}, {1.0000005f, 2.5f, 0}, false, true, false},
        {{1, 2, 3}, {1, 2.0000005f, 2}, false, false, true},
        {{0, 0, -1}, {0, 0, 1}, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.a << " != " << c.b;
        EXPECT_EQ(c.a.lessThan(c.b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(c.b.lessThan(c.a), c.greater) << c.b << " < " << c.a;
    }
}

} // namespace
