#pragma once

#include "scene3d/geometry/vector.h"

#include <array>
#include <optional>
#include <vector>

// Builds closed triangle meshes from rings of vertices, in the engine's coordinates
// (x right, y up, z away from the viewer) and winding (a front face is clockwise as
// seen, so (p1 - p0) x (p2 - p0) points out of the shape).

constexpr float pi = 3.14159265358979f;

// How much a bone moves a vertex; bones are the caller's numbers.
struct Influence {
    int bone = 0;
    float weight = 1;
};
using Influences = std::vector<Influence>;

// A rectangle of texture coordinates (v counted from the picture's top) into which a
// shape's own 0..1 coordinates are mapped.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;

    std::array<float, 2> map(float u, float v) const {
        return {u0 + u * (u1 - u0), v0 + v * (v1 - v0)};
    }
};

// A cross-section: the points centre + a * radiusA * c(t) + b * radiusB * s(t) for the
// angle t, where c and s are cosine and sine bent toward a square by the shape's
// squareness. u runs with t from 0 to 1 around the ring.
struct Ring {
    Vector centre;
    Vector a, b;
    float radiusA = 1, radiusB = 1;
    float v = 0;
    Influences influences;
};

// The tip that closes a loft at one end.
struct Pole {
    Vector position;
    float v = 0;
    Influences influences;
};

struct ShapeVertex {
    Vector position;
    Vector normal;
    float u = 0, v = 0;
    Influences influences;
};

class ShapeBuilder {
public:
    // A tube through the rings in order, closed by the poles that are given. Squareness
    // 2 gives ellipses; larger values flatten the sides toward a rounded rectangle. The
    // winding is chosen so that the faces look away from the rings' centres.
    void addLoft(const std::vector<Ring>& rings, int segments, const UvRect& uv,
                 const std::optional<Pole>& start, const std::optional<Pole>& end,
                 float squareness = 2);
    // The flat ellipse of the ring (a disc when innerFraction is 0), less the same
    // ellipse shrunk by innerFraction, facing along facing. Its texture coordinates map
    // the outer ellipse onto the circle inscribed in uv.
    void addFlatRing(const Ring& outer, float innerFraction, const Vector& facing, int segments,
                     const UvRect& uv);

    // Smooth normals: each shape on its own, vertices at one position sharing the sum of
    // their faces' normals.
    void computeNormals();

    const std::vector<ShapeVertex>& vertices() const { return vertices_; }
    const std::vector<std::array<int, 3>>& triangles() const { return triangles_; }

private:
    int addVertex(const Vector& position, float u, float v, const Influences& influences);

    std::vector<ShapeVertex> vertices_;
    std::vector<std::array<int, 3>> triangles_;
    // The first vertex of each shape, so that normals are shared within a shape only.
    std::vector<size_t> shapeStarts_;
};
