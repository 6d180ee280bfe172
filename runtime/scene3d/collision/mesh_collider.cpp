#include "scene3d/collision/collision.h"
#include "scene3d/collision/mesh_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace {

std::uint64_t leafTriangles = 0;

bool isFinite(const Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(const Transform& tform) {
    const Matrix& m = tform.matrix;
    return isFinite(m.i) && isFinite(m.j) && isFinite(m.k) && isFinite(tform.position);
}

bool namesVertices(const MeshCollider::Triangle& triangle, std::size_t vertexCount) {
    for (int vertex : triangle.vertices)
        if (vertex < 0 || static_cast<std::size_t>(vertex) >= vertexCount) return false;
    return true;
}

// The axis to split a box of the extents along: the longest, y winning every tie and z a
// tie with x.
float Vector::*splitAxis(const Vector& extents) {
    float longest = extents.x;
    if (extents.y > longest) longest = extents.y;
    if (extents.z > longest) longest = extents.z;
    if (longest == extents.y) return &Vector::y;
    return longest != extents.z ? &Vector::x : &Vector::z;
}

} // namespace

std::uint64_t leafTrianglesReached() { return leafTriangles; }

void clearLeafTrianglesReached() { leafTriangles = 0; }

// What a sweep brings to every node it visits; query is the sweep's box in the collider's
// own space.
struct MeshCollider::Sweep {
    const Ray& ray;
    float radius;
    const Transform& tform;
    Box query;
};

MeshCollider::MeshCollider(const std::vector<Vector>& vertices,
                           const std::vector<Triangle>& triangles)
    : vertices_(vertices) {
    for (const Triangle& triangle : triangles)
        if (namesVertices(triangle, vertices_.size())) triangles_.push_back(triangle);

    std::vector<Vector> centres;
    centres.reserve(triangles_.size());
    triangleBoxes_.reserve(triangles_.size());
    for (const Triangle& triangle : triangles_) {
        const Vector& v0 = vertices_[triangle.vertices[0]];
        const Vector& v1 = vertices_[triangle.vertices[1]];
        const Vector& v2 = vertices_[triangle.vertices[2]];
        centres.push_back((v0 + v1 + v2) * 0.33333334f);
        Box box;
        box.update(v0);
        box.update(v1);
        box.update(v2);
        triangleBoxes_.push_back(box);
    }
    std::vector<int> all(triangles_.size());
    std::iota(all.begin(), all.end(), 0);
    root_ = build(std::move(all), centres);
}

MeshCollider::~MeshCollider() = default;

std::unique_ptr<MeshTreeNode> MeshCollider::build(std::vector<int> list,
                                                  const std::vector<Vector>& centres) {
    auto node = std::make_unique<MeshTreeNode>();
    node->box = triangleBounds(list);
    if (list.size() <= maxLeafTriangles) {
        node->triangles = std::move(list);
        leaves_.push_back(node.get());
        return node;
    }

    const float Vector::*axis = splitAxis(node->box.maximum - node->box.minimum);
    // Centres that are not numbers (from vertices that are not) sort last, so that the
    // order stays well defined.
    std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
        const float ca = centres[a].*axis, cb = centres[b].*axis;
        return ca < cb || (std::isnan(cb) && !std::isnan(ca));
    });
    const auto middle = list.begin() + list.size() / 2;
    node->left = build(std::vector<int>(list.begin(), middle), centres);
    node->right = build(std::vector<int>(middle, list.end()), centres);
    return node;
}

// A triangle whose box is empty (its vertices are not numbers on some axis) can meet
// nothing and adds nothing: its inside-out corners would stretch the bounds across
// everything, and every sweep and every other collider would reach its leaf.
Box MeshCollider::triangleBounds(const std::vector<int>& list) const {
    Box bounds;
    for (int index : list) {
        const Box& box = triangleBoxes_[index];
        if (box.isEmpty()) continue;
        bounds.update(box.minimum);
        bounds.update(box.maximum);
    }
    return bounds;
}

bool MeshCollider::collide(const Ray& ray, float radius, CollisionInfo& info,
                           const Transform& tform) const {
    Box reach;
    reach.update(ray.origin);
    reach.update(ray.at(1));
    const Vector grow(radius, radius, radius);
    reach = Box(reach.minimum - grow, reach.maximum + grow);

    Sweep sweep{ray, radius, tform, Box()};
    const Transform inverse = tform.inverse();
    if (isFinite(inverse)) {
        for (int corner = 0; corner < 8; ++corner)
            sweep.query.update(inverse.transformPoint(reach.corner(corner)));
    } else {
        // A Transform that flattens the model has no inverse to bring the sweep's box
        // into the model's space: every leaf is visited, and the flattened triangles
        // that keep an area can still be hit.
        const float infinity = std::numeric_limits<float>::infinity();
        sweep.query = Box({-infinity, -infinity, -infinity}, {infinity, infinity, infinity});
    }
    return visit(*root_, sweep, info);
}

bool MeshCollider::visit(const MeshTreeNode& node, const Sweep& sweep, CollisionInfo& info) const {
    if (!node.box.overlaps(sweep.query)) return false;
    if (!node.isLeaf()) {
        const bool left = visit(*node.left, sweep, info);
        const bool right = visit(*node.right, sweep, info);
        return left || right;
    }

    leafTriangles += node.triangles.size();
    bool hit = false;
    for (int index : node.triangles) {
        if (!triangleBoxes_[index].overlaps(sweep.query)) continue;
        const Triangle& triangle = triangles_[index];
        const Transform& tform = sweep.tform;
        if (info.triangleCollide(sweep.ray, sweep.radius,
                                 tform.transformPoint(vertices_[triangle.vertices[0]]),
                                 tform.transformPoint(vertices_[triangle.vertices[1]]),
                                 tform.transformPoint(vertices_[triangle.vertices[2]]))) {
            info.surface = triangle.surface;
            info.triangle = static_cast<std::uint16_t>(triangle.index);
            hit = true;
        }
    }
    return hit;
}
