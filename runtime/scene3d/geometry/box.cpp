/*
 * Grows, tests and intersects axis-aligned boxes by comparing minimum and maximum corners axis by
 * axis.
 */
#include "scene3d/geometry/box.h"

#include <algorithm>

void Box::update(const Vector& p) {
    // std::min and std::max return their first argument when a comparison with NaN is false, which
    // is how NaN coordinates are skipped.
    minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
    maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
}

bool Box::isEmpty() const {
    return !(minimum.x <= maximum.x && minimum.y <= maximum.y && minimum.z <= maximum.z);
}

Vector Box::corner(int index) const {
    // Example: index 5 sets bits 0 and 2, giving (maximum.x, minimum.y, maximum.z).
    return {(index & 1) ? maximum.x : minimum.x, (index & 2) ? maximum.y : minimum.y,
            (index & 4) ? maximum.z : minimum.z};
}

bool Box::overlaps(const Box& other) const {
    // Uses >=, so boxes sharing only a face, edge or corner still overlap.
    return std::min(maximum.x, other.maximum.x) >= std::max(minimum.x, other.minimum.x) &&
           std::min(maximum.y, other.maximum.y) >= std::max(minimum.y, other.minimum.y) &&
           std::min(maximum.z, other.maximum.z) >= std::max(minimum.z, other.minimum.z);
}
