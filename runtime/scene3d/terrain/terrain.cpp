#include "scene3d/terrain/terrain.h"

#include <cmath>

void Terrain::modify(int x, int z, float height, bool realtime) {
    if (onGrid(x, z)) rep_->modify(x, z, height, realtime);
}

float Terrain::getHeight(int x, int z) const { return onGrid(x, z) ? rep_->height(x, z) : 0; }

float Terrain::interpolatedHeight(float x, float z) const {
    const float floorX = std::floor(x), floorZ = std::floor(z);
    // Beyond one cell off the grid every point reads 0 (and NaN reads 0 too); checking
    // first keeps far points from overflowing the int grid coordinates.
    const float limit = float(getSize());
    if (!(floorX >= -1 && floorX <= limit && floorZ >= -1 && floorZ <= limit)) return 0;
    const int ix = static_cast<int>(floorX), iz = static_cast<int>(floorZ);
    const float fx = x - floorX, fz = z - floorZ;
    const float nearHeight = getHeight(ix, iz) + (getHeight(ix + 1, iz) - getHeight(ix, iz)) * fx;
    const float farHeight =
        getHeight(ix, iz + 1) + (getHeight(ix + 1, iz + 1) - getHeight(ix, iz + 1)) * fx;
    return nearHeight + (farHeight - nearHeight) * fz;
}
