#include "scene3d/collision/collision.h"
#include "scene3d/collision/face_sides.h"
#include "scene3d/collision/mesh_tree.h"
#include "scene3d/collision/triangle_intersect.h"

namespace {

std::uint64_t leafPairs = 0;

// The bounds of the box's corners carried by tform. An empty box stays empty: its
// inside-out corners, carried, would span everything.
Box carried(const Box& box, const Transform& tform) {
    if (box.isEmpty()) return Box();
    Box bounds;
    for (int corner = 0; corner < 8; ++corner)
        bounds.update(tform.transformPoint(box.corner(corner)));
    return bounds;
}

// Calls meet with each leaf under root whose box overlaps reach until one returns true;
// whether one did. A node's box holds its children's, so a node that misses reach has no
// leaf that meets it: each leaf costs a walk down the tree, not a test of every leaf.
template <typename Meet>
bool anyLeafMeeting(const MeshTreeNode& root, const Box& reach, Meet meet) {
    // The build halves every list it splits, so the tree is at most 32 levels deep and
    // the walk holds at most one node a level besides the one it is on.
    const MeshTreeNode* pending[64];
    int count = 0;
    pending[count++] = &root;
    while (count > 0) {
        const MeshTreeNode* node = pending[--count];
        if (!node->box.overlaps(reach)) continue;
        if (node->isLeaf()) {
            if (meet(*node)) return true;
            continue;
        }
        pending[count++] = node->right.get();
        pending[count++] = node->left.get();
    }
    return false;
}

} // namespace

bool triangleIntersect(const Vector a[3], const Vector b[3]) {
    const Vector n = (a[1] - a[0]).cross(a[2] - a[0]).normalized();
    const float d = -n.dot(a[0]);
    const PlaneEq sides[3] = {sidePlane(a[0], a[1], n), sidePlane(a[1], a[2], n),
                              sidePlane(a[2], a[0], n)};
    for (int g = 0; g < 3; ++g) {
        const Vector& start = b[g];
        const Vector edge = b[(g + 1) % 3] - start;
        // An edge in a's plane divides by 0 and gives no number in 0..1.
        const float t = -(n.dot(start) + d) / n.dot(edge);
        if (t >= 0 && t <= 1 && onOrInside(sides, start + edge * t)) return true;
    }
    return false;
}

void MeshCollider::triangleCorners(int triangle, Vector out[3]) const {
    for (int k = 0; k < 3; ++k) out[k] = vertices_[triangles_[triangle].vertices[k]];
}

std::uint64_t leafPairsCompared() { return leafPairs; }

void clearLeafPairsCompared() { leafPairs = 0; }

bool MeshCollider::intersects(const MeshCollider& other, const Transform& tform) const {
    // A collider without triangles, or whose triangles are all not numbers, has an empty
    // root box, which overlaps nothing: the test ends here.
    if (!carried(root_->box, tform).overlaps(other.root_->box)) return false;

    // This collider's triangles of one leaf, carried into the other's space.
    Vector moved[maxLeafTriangles][3];
    for (const MeshTreeNode* mine : leaves_) {
        const Box reach = carried(mine->box, tform);
        bool carriedYet = false;
        const bool crossed = anyLeafMeeting(*other.root_, reach, [&](const MeshTreeNode& theirs) {
            ++leafPairs;
            if (!carriedYet) {
                for (std::size_t k = 0; k < mine->triangles.size(); ++k) {
                    triangleCorners(mine->triangles[k], moved[k]);
                    for (Vector& vertex : moved[k]) vertex = tform.transformPoint(vertex);
                }
                carriedYet = true;
            }
            for (int index : theirs.triangles) {
                Vector triangle[3];
                other.triangleCorners(index, triangle);
                for (std::size_t k = 0; k < mine->triangles.size(); ++k)
                    if (triangleIntersect(moved[k], triangle) ||
                        triangleIntersect(triangle, moved[k]))
                        return true;
            }
            return false;
        });
        if (crossed) return true;
    }
    return false;
}
