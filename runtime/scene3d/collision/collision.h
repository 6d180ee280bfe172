#pragma once

// Swept-sphere collision: when, along a straight sweep, a sphere of a given radius first
// touches a sphere, a triangle or a box, and the mesh collider that finds the triangles of
// a model near a sweep and tells whether two models cross. A radius of 0 makes every test
// a ray test.
#include "scene3d/geometry/box.h"
#include "scene3d/geometry/ray.h"
#include "scene3d/geometry/transform.h"
#include "scene3d/geometry/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

// The geometry unit of a mesh; collision only hands its handle on.
class Surface;

// The best hit of a sweep so far. Every test narrows it and returns true when it changed
// it. The sweep's centre at time t is ray.at(t); t runs from 0 to 1.
struct CollisionInfo {
    static constexpr std::uint16_t noTriangle = 0xffff;

    float time = 1;
    Vector normal;
    // The surface and triangle of the polygon hit; none for any other kind of hit.
    Surface* surface = nullptr;
    std::uint16_t triangle = noTriangle;

    // The acceptance rule of every test: a hit no later than the best so far (the last of
    // equally near hits wins), with a normal facing the motion, whose start lies at most
    // 0.001 behind the contact plane (so that a sphere that touches a surface can slide
    // along it). An accepted hit takes time and normal and clears surface and triangle;
    // a time or normal that is not a number is never accepted.
    bool update(const Ray& ray, float time, const Vector& normal);

    // The sphere of radius sphereRadius about centre.
    bool sphereCollide(const Ray& ray, float radius, const Vector& centre, float sphereRadius);
    // The front face of the triangle v0, v1, v2 (the side (v1 - v0) x (v2 - v0) points
    // to), its edges and its corners. Back faces, sweeps parallel to the face and
    // triangles without area are never hit.
    bool triangleCollide(const Ray& ray, float radius, const Vector& v0, const Vector& v1,
                         const Vector& v2);
    // The capsule about the edge from a to b that includes the corner a (the corner b is
    // the start of the next edge). faceNormal and sideNormal are the unit normals of the
    // face and of the edge's side plane, which faces into the face.
    bool edgeCollide(const Vector& a, const Vector& b, const Vector& faceNormal,
                     const Vector& sideNormal, const Ray& ray, float radius);
    // The outside of the box; a sweep that starts inside is not hit.
    bool boxCollide(const Ray& ray, float radius, const Box& box);
};

struct MeshTreeNode;

// A model's triangles in a tree of boxes: a swept sphere is tested only against the
// triangles near its path. Immutable once built; its owner builds a new one when the
// geometry changes.
class MeshCollider {
public:
    struct Triangle {
        Surface* surface;
        int vertices[3];
        // The triangle's index within its surface, which a hit reports.
        int index;
    };

    // Copies both lists. A triangle that names a vertex outside the list is left out.
    MeshCollider(const std::vector<Vector>& vertices, const std::vector<Triangle>& triangles);
    ~MeshCollider();
    MeshCollider(const MeshCollider&) = delete;
    MeshCollider& operator=(const MeshCollider&) = delete;

    // The sweep against the triangles carried by tform (the owner's world Transform);
    // a hit also sets the info's surface and triangle. Every leaf the sweep reaches adds
    // its triangles to leafTrianglesReached().
    bool collide(const Ray& ray, float radius, CollisionInfo& info, const Transform& tform) const;
    // True when a triangle of this collider, carried by tform into other's space, crosses
    // a triangle of other: an edge of one passes through the other. Surfaces that only lie
    // in one plane together, or one model wholly inside the other, do not cross.
    bool intersects(const MeshCollider& other, const Transform& tform) const;

    // The tree as built: inner nodes split more than 16 triangles in two halves, leaves
    // hold 16 or fewer; the leaves in build order (depth first, left before right).
    const MeshTreeNode& root() const { return *root_; }
    const std::vector<const MeshTreeNode*>& leaves() const { return leaves_; }

private:
    struct Sweep;

    std::unique_ptr<MeshTreeNode> build(std::vector<int> list, const std::vector<Vector>& centres);
    Box triangleBounds(const std::vector<int>& list) const;
    bool visit(const MeshTreeNode& node, const Sweep& sweep, CollisionInfo& info) const;
    void triangleCorners(int triangle, Vector out[3]) const;

    std::vector<Vector> vertices_;
    std::vector<Triangle> triangles_;
    // The bounds of each triangle, which a sweep's box meets before the exact test.
    std::vector<Box> triangleBoxes_;
    std::unique_ptr<MeshTreeNode> root_;
    std::vector<const MeshTreeNode*> leaves_;
};

// The number of triangles in the collider leaves that sweeps reached since the count was
// last cleared, whether or not they passed their own box test. The world clears it at the
// start of each update.
std::uint64_t leafTrianglesReached();
void clearLeafTrianglesReached();
