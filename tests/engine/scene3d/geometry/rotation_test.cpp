/*
 * Fixes the rotation convention shared by quaternions, axis matrices and angle read-back:
 * rotationQuat takes pitch, yaw and roll in radians and applies roll first, then pitch, then yaw.
 * Each convention case goes through both Matrix(q) and the q·v·q̄ product, so the two paths must
 * agree. The later cases check conversion back to angles, every branch of matrixToQuat, and
 * interpolation between rotations.
 */
#include "scene3d/geometry/interpolation.h"
#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/matrix_to_quat.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene3d/geometry/rotation_matrices.h"
#include "scene_test_support.h"

#include <cmath>

namespace {

TEST(Rotation, AnglesTurnTheAxesAsTheConventionSays) {
    struct Case {
        const char* what;
        float pitch, yaw, roll;
        Vector axis;  // (1, 0, 0), (0, 1, 0) or (0, 0, 1)
        Vector image; // where the rotation takes it
    };
    // In the combined case roll takes i to +y, pitch takes +y to +z, and yaw takes +z to -x.
    const Case cases[] = {
        {"yaw turns k toward -x", 0, 90, 0, {0, 0, 1}, {-1, 0, 0}},
        {"yaw turns i toward +z", 0, 90, 0, {1, 0, 0}, {0, 0, 1}},
        {"pitch turns k toward -y", 90, 0, 0, {0, 0, 1}, {0, -1, 0}},
        {"pitch turns j toward +z", 90, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {"roll turns i toward +y", 0, 0, 90, {1, 0, 0}, {0, 1, 0}},
        {"roll turns j toward -x", 0, 0, 90, {0, 1, 0}, {-1, 0, 0}},
        {"roll first, then pitch, then yaw", 90, 90, 90, {1, 0, 0}, {-1, 0, 0}},
        {"no rotation", 0, 0, 0, {0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = rotationQuat(c.pitch * degrees, c.yaw * degrees, c.roll * degrees);
        EXPECT_TRUE(near(Matrix(q).transformVector(c.axis), c.image)) << c.what;
        // The axis becomes the pure quaternion (0, axis), is rotated by q and q's conjugate, and
        // vectorPart reads the result.
        EXPECT_TRUE(near((q * Quat(0, c.axis) * q.conjugate()).vectorPart(), c.image)) << c.what;
    }
}

TEST(Rotation, AxisMatricesComposeToTheQuaternion) {
    const float pitch = 0.4f, yaw = -1.2f, roll = 2.5f;
    // The product yaw·pitch·roll applies roll first, matching rotationQuat.
    EXPECT_TRUE(near(yawMatrix(yaw) * pitchMatrix(pitch) * rollMatrix(roll),
                     Matrix(rotationQuat(pitch, yaw, roll))));
    EXPECT_TRUE(near(yawMatrix(yaw), Matrix(rotationQuat(0, yaw, 0))));
    EXPECT_TRUE(near(pitchMatrix(pitch), Matrix(rotationQuat(pitch, 0, 0))));
    EXPECT_TRUE(near(rollMatrix(roll), Matrix(rotationQuat(0, 0, roll))));
}

// Quaternion products follow the same order as matrix products, and a unit quaternion times its
// conjugate is the identity Quat().
TEST(Rotation, QuaternionProductMatchesTheMatrixProduct) {
    const Quat a = rotationQuat(0.3f, 1.1f, -0.4f), b = rotationQuat(-0.9f, 0.2f, 1.7f);
    EXPECT_TRUE(near(Matrix(a * b), Matrix(a) * Matrix(b)));
    EXPECT_TRUE(near(a * a.conjugate(), Quat()));
    EXPECT_TRUE(near(a.iAxis(), Matrix(a).i));
    EXPECT_TRUE(near(a.kAxis(), Matrix(a).k));
}

TEST(Rotation, AnglesReadBack) {
    struct Case {
        float pitch, yaw, roll;
    };
    // Pitch and yaw must come back within 1e-3 degrees; roll is compared by magnitude, so 180 and
    // -180, one and the same turn, both pass.
    const Case cases[] = {{30, 40, 50}, {-60, 170, -120}, {0, -90, 0}, {89, 0, 10}, {0, 0, 180}};
    for (const Case& c : cases) {
        const Quat q = rotationQuat(c.pitch * degrees, c.yaw * degrees, c.roll * degrees);
        EXPECT_NEAR(quatPitch(q) / degrees, c.pitch, 1e-3f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(quatYaw(q) / degrees, c.yaw, 1e-3f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(std::fabs(quatRoll(q) / degrees), std::fabs(c.roll), 2e-3f) << c.roll;
    }
}

// vectorPitch and vectorYaw give the angles that turn +z onto the direction: +x needs -90 yaw, +y
// needs -90 pitch, and the length does not matter, as (0,-2,0) shows.
TEST(Rotation, PitchAndYawOfDirections) {
    struct Case {
        Vector direction;
        float pitch, yaw;
    };
    const Case cases[] = {
        {{1, 0, 0}, 0, -90}, {{-1, 0, 0}, 0, 90}, {{0, 0, 1}, 0, 0},
        {{0, 1, 0}, -90, 0}, {{0, -2, 0}, 90, 0}, {{0, 1, 1}, -45, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(vectorPitch(c.direction) / degrees, c.pitch, 1e-3f) << c.direction;
        EXPECT_NEAR(vectorYaw(c.direction) / degrees, c.yaw, 1e-3f) << c.direction;
        // A rotation built from those angles must turn its k axis onto the normalised direction.
        const Quat facing = rotationQuat(vectorPitch(c.direction), vectorYaw(c.direction), 0);
        EXPECT_TRUE(near(facing.kAxis(), c.direction.normalized())) << c.direction;
    }
}

// Each matrix makes one branch run: a positive trace, or else the largest diagonal entry among x,
// y and z. In the two tie cases the later axis wins: with x and y both 0 the y branch runs, and
// with y and z both 0 the z branch runs.
TEST(Rotation, MatrixToQuatTakesEachOfItsFourBranches) {
    const float half = std::sqrt(0.5f);
    struct Case {
        const char* branch;
        Matrix m;
        Quat expected;
    };
    const Case cases[] = {
        {"positive trace", Matrix(), Quat()},
        {"positive trace, turned", yawMatrix(1), rotationQuat(0, 1, 0)},
        {"x largest", pitchMatrix(3.14159265f), Quat(0, -1, 0, 0)},
        {"x largest, not a half turn",
         {{1, 0, 0}, {0, -0.6f, 0.8f}, {0, -0.8f, -0.6f}},
         rotationQuat(std::acos(-0.6f), 0, 0)},
        {"y largest", yawMatrix(3.14159265f), Quat(0, 0, 1, 0)},
        {"z largest", rollMatrix(3.14159265f), Quat(0, 0, 0, -1)},
        {"x and y tie: y", {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, Quat(0, half, half, 0)},
        {"y and z tie: z", {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, Quat(0, 0, half, half)},
    };
    for (const Case& c : cases) {
        const Quat q = matrixToQuat(c.m);
        // sameRotation accepts q or -q, since both give one rotation; the matrix rebuilt from q
        // must match the input too.
        EXPECT_TRUE(sameRotation(q, c.expected)) << c.branch;
        EXPECT_TRUE(near(Matrix(q), c.m)) << c.branch;
    }
}

// Axes scaled by 3, 0.5 and 7 still give the original rotation, so the scale does not reach the
// quaternion.
TEST(Rotation, MatrixToQuatIgnoresScale) {
    const Quat q = rotationQuat(0.5f, -0.7f, 1.9f);
    const Matrix r(q);
    const Matrix scaled(r.i * 3, r.j * 0.5f, r.k * 7);
    EXPECT_TRUE(sameRotation(matrixToQuat(scaled), q));
}

// q and -q are the same rotation, so taking the shorter arc means staying at q for every fraction
// instead of swinging through a full turn.
TEST(Rotation, InterpolationTakesTheShorterArc) {
    const Quat q = rotationQuat(0.3f, 0.6f, -0.2f);
    for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_TRUE(near(interpolateRotation(q, -q, f), q)) << f;

    const Quat start = rotationQuat(0, 0, 0), quarter = rotationQuat(0, 90 * degrees, 0);
    EXPECT_TRUE(near(interpolateRotation(start, quarter, 0.5f), rotationQuat(0, 45 * degrees, 0)))
        << "the arc, not the chord: unit length half way";
    EXPECT_TRUE(near(interpolateRotation(start, quarter, 0), start));
    EXPECT_TRUE(near(interpolateRotation(start, quarter, 1), quarter));
}

// For a yaw difference of 0.0001 the result must match the plain weighted sum 0.7a + 0.3b to 1e-7,
// a linear blend for nearly equal inputs.
TEST(Rotation, InterpolationOfNearlyEqualRotationsIsLinear) {
    const Quat a = rotationQuat(0, 0, 0), b = rotationQuat(0, 0.0001f, 0);
    const Quat mid = interpolateRotation(a, b, 0.3f);
    EXPECT_TRUE(near(mid, a * 0.7f + b * 0.3f, 1e-7f));
}

// The result is a + (b - a)·f: at 0.25, 0 to 10 gives 2.5 and -4 to 4 gives -2.
TEST(Rotation, LinearInterpolation) {
    EXPECT_TRUE(near(interpolateLinear({0, 10, -4}, {10, 20, 4}, 0.25f), {2.5f, 12.5f, -2}));
}

} // namespace
