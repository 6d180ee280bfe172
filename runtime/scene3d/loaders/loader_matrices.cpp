/*
 * Keeps each file extension's conversion Transform in one map, which can be reset to its two
 * built-in entries or emptied.
 */
#include "scene3d/loaders/model_loading.h"

namespace {

std::map<std::string, Transform> matrices;

} // namespace

const std::map<std::string, Transform>& loaderMatrices() { return matrices; }

void resetLoaderMatrices() {
    matrices.clear();
    matrices["x"] = Transform();
    matrices["3ds"] = Transform(Matrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), Vector());
}

void clearLoaderMatrices() { matrices.clear(); }

void setLoaderMatrix(const std::string& extension, const Matrix& matrix) {
    matrices[extension] = Transform(matrix, Vector());
}

Transform loaderMatrixFor(const std::string& extension) {
    // try_emplace adds an unknown extension with a default Transform, so a lookup can grow the
    // map.
    return matrices.try_emplace(extension).first->second;
}
