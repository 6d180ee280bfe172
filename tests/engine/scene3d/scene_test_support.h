/*
 * Gives the scene tests readable printing and tolerant comparisons for vectors, quaternions and
 * matrices, plus a fixture that clears the global entity root list. Each near overload compares
 * component by component against one absolute tolerance and, on failure, prints both values
 * through the stream operators above it. The matrix overload compares its i, j and k vectors with
 * the vector overload. sameRotation accepts either sign of a quaternion. Tests that create
 * entities derive from SceneTest, so that TearDown deletes every root before the next test starts.
 */
#pragma once

#include "scene3d/entities/entity.h"
#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const Vector& v) {
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Quat& q) {
    return out << "(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Matrix& m) {
    return out << "[" << m.i << " " << m.j << " " << m.k << "]";
}

// Radians per degree: an angle in degrees times this, so 90 * degrees is about 1.5708.
const float degrees = 0.017453292f;

// Inclusive: a difference exactly equal to the tolerance still counts as within.
inline bool within(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

inline ::testing::AssertionResult near(const Vector& actual, const Vector& expected,
                                       float tolerance = 1e-5f) {
    if (within(actual.x, expected.x, tolerance) && within(actual.y, expected.y, tolerance) &&
        within(actual.z, expected.z, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

inline ::testing::AssertionResult near(const Quat& actual, const Quat& expected,
                                       float tolerance = 1e-5f) {
    if (within(actual.w, expected.w, tolerance) && within(actual.x, expected.x, tolerance) &&
        within(actual.y, expected.y, tolerance) && within(actual.z, expected.z, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Reuses the Vector overload for each of the three axis vectors, so the tolerance applies to each
// of the nine components and not to any norm of the matrix.
inline ::testing::AssertionResult near(const Matrix& actual, const Matrix& expected,
                                       float tolerance = 1e-5f) {
    if (near(actual.i, expected.i, tolerance) && near(actual.j, expected.j, tolerance) &&
        near(actual.k, expected.k, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// q and -q are the same rotation.
inline ::testing::AssertionResult sameRotation(const Quat& actual, const Quat& expected,
                                               float tolerance = 1e-5f) {
    // Negating every component gives the same rotation, so (1, 0, 0, 0) also matches (-1, 0, 0,
    // 0). This needs a unary minus on Quat.
    if (near(actual, expected, tolerance) || near(-actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not +/-" << expected;
}

// The root list is global: every test that makes entities leaves it empty.
class SceneTest : public ::testing::Test {
protected:
    // The loop ends only when deleting a root takes it off the list, so each pass sees a new first
    // root until none is left.
    void TearDown() override {
        while (Entity* root = Entity::getFirstRoot()) delete root;
    }
};
