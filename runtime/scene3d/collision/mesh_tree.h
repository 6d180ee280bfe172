#pragma once

#include "scene3d/geometry/box.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A build splits every list of more triangles than this.
constexpr std::size_t maxLeafTriangles = 16;

// A node of a mesh collider's tree: an inner node has both children and no triangles, a
// leaf no children and at most maxLeafTriangles triangles (indices into the collider's
// triangles, in the order the build gave them).
struct MeshTreeNode {
    Box box;
    std::unique_ptr<MeshTreeNode> left, right;
    std::vector<int> triangles;

    bool isLeaf() const { return !left; }
};

// The pairs of leaves, one of each collider, whose triangles MeshCollider::intersects
// compared since the count was last cleared: the work the trees did not spare.
std::uint64_t leafPairsCompared();
void clearLeafPairsCompared();
