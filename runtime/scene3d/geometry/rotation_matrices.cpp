/*
 * Builds single-axis rotation matrices from their turned i, j and k vectors.
 */
#include "scene3d/geometry/rotation_matrices.h"

#include <cmath>

Matrix pitchMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // A positive angle gives k = (0, -s, c), which turns k toward -y.
    return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}

Matrix yawMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
}

Matrix rollMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}
