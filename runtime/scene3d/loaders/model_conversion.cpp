/*
 * Computes once, from a load's conversion Transform, whether it differs from identity within 1e-6
 * per component and whether it mirrors.
 */
#include "scene3d/loaders/model_conversion.h"

#include <cmath>

namespace {

const float identityTolerance = 1e-6f;

bool nearlyEqual(const Vector& a, const Vector& b) {
    return std::fabs(a.x - b.x) <= identityTolerance && std::fabs(a.y - b.y) <= identityTolerance &&
           std::fabs(a.z - b.z) <= identityTolerance;
}

bool isIdentity(const Transform& tform) {
    const Transform identity;
    return nearlyEqual(tform.matrix.i, identity.matrix.i) &&
           nearlyEqual(tform.matrix.j, identity.matrix.j) &&
           nearlyEqual(tform.matrix.k, identity.matrix.k) &&
           nearlyEqual(tform.position, identity.position);
}

} // namespace

// Mirroring is tested only when converting; a negative determinant means the matrix includes a
// reflection.
ModelConversion::ModelConversion(const Transform& tform)
    : tform(tform), converting(!isIdentity(tform)),
      mirrored(converting && tform.matrix.determinant() < 0) {}
