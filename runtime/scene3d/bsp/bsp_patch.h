#pragma once

#include "scene3d/geometry/vector.h"

#include <cstdint>
#include <vector>

// A level vertex in engine space, as the group meshes take it.
struct BSPVertex {
    Vector position;
    Vector normal;
    float lightmapU = 0, lightmapV = 0; // coordinate set 0
    float surfaceU = 0, surfaceV = 0;   // coordinate set 1
    uint8_t colour[4] = {};             // red, green, blue, alpha
};

// A 44-byte vertex entry, converted.
BSPVertex readVertex(const uint8_t* at);
// Every value averaged; colour bytes round up. Normals are not renormalised.
BSPVertex midpoint(const BSPVertex& a, const BSPVertex& b);

// A curved patch of width x height control points (row by row; both odd, at least 3),
// each 3 x 3 block sharing its edges with its neighbours being one biquadratic piece.

// For drawing: every piece refined once by midpoint subdivision, a grid of
// (2 (width - 1) + 1) x (2 (height - 1) + 1) vertices, row by row.
std::vector<BSPVertex> refinedPatch(const BSPVertex* controls, int width, int height);
// For collision: the control grid with every point between two others moved onto the
// curve, first along the rows and then along the columns.
std::vector<BSPVertex> curvedPatch(const BSPVertex* controls, int width, int height);
// The two triangles of each cell of a grid with rows of width vertices, cells row by row,
// as indices from the grid's first vertex.
std::vector<int> gridTriangles(int width, int height);
