/*
 * Checks Matrix as three vectors i, j and k, the images of the axes, and Transform as such a
 * matrix plus a position. The cases fix the product order, where the right factor applies first,
 * and check inverse, determinant, cofactor and transpose on a skewed matrix, so that no result can
 * pass by symmetry. Transform is then shown to carry points, compose and invert the same way.
 */
#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene3d/geometry/transform.h"
#include "scene_test_support.h"

namespace {

// A rotated, non-uniformly scaled and slightly sheared matrix.
Matrix skewed() { return {{2, 0.5f, 0}, {-0.25f, 1, 0.3f}, {0.1f, -0.2f, 3}}; }

// transformVector gives x·i + y·j + z·k.
TEST(Matrix, AppliesAsTheImagesOfTheAxes) {
    const Matrix m = skewed();
    EXPECT_TRUE(near(Matrix().transformVector({1, 2, 3}), {1, 2, 3}));
    EXPECT_TRUE(near(m.transformVector({1, 0, 0}), m.i));
    EXPECT_TRUE(near(m.transformVector({1, 2, 3}), m.i + m.j * 2 + m.k * 3));
}

// (a*b) applied to v equals b applied first and a after; b*a differs, because the rotation and the
// skewed matrix do not commute.
TEST(Matrix, ProductAppliesTheRightFactorFirst) {
    const Matrix a = Matrix(rotationQuat(0.3f, -1.1f, 0.7f));
    const Matrix b = skewed();
    const Vector v(0.5f, -2, 4);
    EXPECT_TRUE(near((a * b).transformVector(v), a.transformVector(b.transformVector(v))));
    EXPECT_FALSE(near((b * a).transformVector(v), a.transformVector(b.transformVector(v))));
}

// The last case swaps and scales axes, so its inverse must undo both.
TEST(Matrix, InverseTimesMatrixIsIdentity) {
    const Matrix cases[] = {Matrix(), skewed(), Matrix(rotationQuat(1, 2, 3)),
                            Matrix({0, 0, 5}, {0, 0.5f, 0}, {-2, 0, 0})};
    for (const Matrix& m : cases) {
        EXPECT_TRUE(near(m.inverse() * m, Matrix())) << m;
        EXPECT_TRUE(near(m * m.inverse(), Matrix())) << m;
    }
}

// A diagonal of 2, 3 and 4 gives 24; swapping i and j flips the sign to -1.
TEST(Matrix, DeterminantCofactorAndTranspose) {
    const Matrix m = skewed();
    EXPECT_FLOAT_EQ(Matrix({2, 0, 0}, {0, 3, 0}, {0, 0, 4}).determinant(), 24);
    EXPECT_FLOAT_EQ(Matrix({0, 1, 0}, {1, 0, 0}, {0, 0, 1}).determinant(), -1);
    const Matrix t = m.transpose();
    EXPECT_TRUE(near(t.i, {m.i.x, m.j.x, m.k.x}));
    EXPECT_TRUE(near(t.transpose(), m));
    // The cofactor is checked against the transposed inverse times the determinant, with a looser
    // tolerance of 1e-4 for the rounding in that product.
    const Matrix scaledInverse = m.inverse().transpose();
    const float det = m.determinant();
    const Matrix cofactor = m.cofactor();
    EXPECT_TRUE(near(cofactor.i, scaledInverse.i * det, 1e-4f));
    EXPECT_TRUE(near(cofactor.j, scaledInverse.j * det, 1e-4f));
    EXPECT_TRUE(near(cofactor.k, scaledInverse.k * det, 1e-4f));
}

// With j zero the determinant is 0, and inverse returns non-finite entries, so a caller has to
// catch a singular matrix itself.
TEST(Matrix, SingularInvertsToNonFiniteValues) {
    const Matrix flat({1, 0, 0}, {0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(std::isfinite(flat.inverse().i.x));
}

TEST(Transform, CarriesPointsAndComposes) {
    // a turns 90 degrees of yaw and then moves 10 along x: (0,0,1) turns to (-1,0,0) and lands at
    // (9,0,0).
    const Transform a(Matrix(rotationQuat(0, 90 * degrees, 0)), {10, 0, 0});
    const Transform b(skewed(), {1, 2, 3});
    EXPECT_TRUE(near(Transform().transformPoint({1, 2, 3}), {1, 2, 3}));
    EXPECT_TRUE(near(a.transformPoint({0, 0, 1}), {9, 0, 0}));
    const Vector p(0.5f, -1, 2);
    EXPECT_TRUE(near((a * b).transformPoint(p), a.transformPoint(b.transformPoint(p)), 1e-4f));
}

// Each inverse must undo its transform on a point, and inverse()*t must come out as the identity
// matrix with zero position.
TEST(Transform, InverseUndoesTheTransform) {
    const Transform cases[] = {Transform(), Transform(skewed(), {4, -5, 6}),
                               Transform(Matrix(rotationQuat(0.2f, 0.4f, 0.6f)), {0, 0, -9})};
    const Vector p(7, 8, -9);
    for (const Transform& t : cases) {
        EXPECT_TRUE(near(t.inverse().transformPoint(t.transformPoint(p)), p, 1e-4f));
        const Transform identity = t.inverse() * t;
        EXPECT_TRUE(near(identity.matrix, Matrix()));
        EXPECT_TRUE(near(identity.position, {0, 0, 0}, 1e-4f));
    }
}

} // namespace
