#include "scene3d/bsp/bsp_patch.h"

#include "scene3d/bsp/bsp_file.h"

namespace {

// The points of one quadratic segment lie at base + stride * (s, s + k, s + 2k) in the
// grid. With levels left, the middle control point becomes the curve point and both
// halves are refined again at half the spacing; at the last level the point between
// P0 and P2 becomes the curve point.
void refine(std::vector<BSPVertex>& grid, int base, int stride, int s, int k, int levels) {
    BSPVertex& p0 = grid[base + stride * s];
    BSPVertex& p1 = grid[base + stride * (s + k)];
    BSPVertex& p2 = grid[base + stride * (s + 2 * k)];
    if (levels == 0) {
        p1 = midpoint(midpoint(p0, p1), midpoint(p1, p2));
        return;
    }
    const int half = k / 2;
    BSPVertex& left = grid[base + stride * (s + half)];
    BSPVertex& right = grid[base + stride * (s + k + half)];
    left = midpoint(p0, p1);
    right = midpoint(p1, p2);
    p1 = midpoint(left, right);
    refine(grid, base, stride, s, half, levels - 1);
    refine(grid, base, stride, s + k, half, levels - 1);
}

// Every segment of each line of the grid: lines of count points, segments of 2k steps.
void refineLines(std::vector<BSPVertex>& grid, int lines, int lineStep, int count, int stride,
                 int k, int levels) {
    for (int line = 0; line < lines; ++line)
        for (int s = 0; s + 2 * k < count; s += 2 * k)
            refine(grid, line * lineStep, stride, s, k, levels);
}

} // namespace

BSPVertex readVertex(const uint8_t* at) {
    BSPVertex vertex;
    vertex.position = readPoint(at);
    vertex.surfaceU = readFloat(at + 12);
    vertex.surfaceV = readFloat(at + 16);
    vertex.lightmapU = readFloat(at + 20);
    vertex.lightmapV = readFloat(at + 24);
    vertex.normal = readPoint(at + 28);
    for (int channel = 0; channel < 4; ++channel) vertex.colour[channel] = at[40 + channel];
    return vertex;
}

BSPVertex midpoint(const BSPVertex& a, const BSPVertex& b) {
    BSPVertex mid;
    mid.position = (a.position + b.position) * 0.5f;
    mid.normal = (a.normal + b.normal) * 0.5f;
    mid.lightmapU = (a.lightmapU + b.lightmapU) * 0.5f;
    mid.lightmapV = (a.lightmapV + b.lightmapV) * 0.5f;
    mid.surfaceU = (a.surfaceU + b.surfaceU) * 0.5f;
    mid.surfaceV = (a.surfaceV + b.surfaceV) * 0.5f;
    for (int channel = 0; channel < 4; ++channel)
        mid.colour[channel] =
            static_cast<uint8_t>((a.colour[channel] + b.colour[channel] + 1) >> 1);
    return mid;
}

std::vector<BSPVertex> refinedPatch(const BSPVertex* controls, int width, int height) {
    const int columns = 2 * (width - 1) + 1;
    const int rows = 2 * (height - 1) + 1;
    std::vector<BSPVertex> grid(static_cast<size_t>(columns) * rows);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) grid[2 * j * columns + 2 * i] = controls[j * width + i];
    // The control rows first (every other row), then every column over all rows.
    refineLines(grid, height, 2 * columns, columns, 1, 2, 1);
    refineLines(grid, columns, 1, rows, columns, 2, 1);
    return grid;
}

std::vector<BSPVertex> curvedPatch(const BSPVertex* controls, int width, int height) {
    std::vector<BSPVertex> grid(controls, controls + width * height);
    refineLines(grid, height, width, width, 1, 1, 0);
    refineLines(grid, width, 1, height, width, 1, 0);
    return grid;
}

std::vector<int> gridTriangles(int width, int height) {
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(width - 1) * (height - 1) * 6);
    for (int row = 0; row + 1 < height; ++row)
        for (int column = 0; column + 1 < width; ++column) {
            const int p = row * width + column;
            indices.insert(indices.end(), {p, p + width, p + 1, p + width + 1, p + 1, p + width});
        }
    return indices;
}
