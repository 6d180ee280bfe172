#pragma once

#include "scene3d/geometry/vector.h"

#include <cstdint>
#include <vector>

class Model;
class gxMesh;
struct CollisionInfo;
struct Frustum;
struct Ray;
struct RenderContext;
struct TerrainTri;
struct Transform;

// A vertex of one triangulation: its grid point, its position (y is the true height until
// geomorphing moves it) and the mean height of the edge it split (its own height for a
// corner).
struct TerrainVertex {
    int x = 0, z = 0;
    Vector position;
    float midpointHeight = 0;
};

// The heights of a square terrain of 2^n by 2^n cells and the tree that drives its level
// of detail. Grid point (x, z) lies at (x, height, z) with heights 0 to 1; coordinates
// wrap, so the row and column at size repeat row and column 0.
//
// The binary triangle tree: the two triangles covering the square are nodes 2 and 3, the
// children of node k are 2k and 2k + 1. Every node above the finest level (whose legs are
// one cell) keeps two bytes: the largest height error that splitting it and its
// descendants fixes, and the highest height inside it.
//
// Triangulating (for a render) and collision share one static working state for all
// terrains; it is valid only during one of those calls.
class TerrainRep {
public:
    // The largest n: the error tree takes 4 bytes per cell, so 2^12 (64 MB of tree) stays
    // well inside a 32-bit address space where 2^14 would not fit at all.
    static constexpr int maxShift = 12;
    static constexpr int defaultDetail = 2000;
    // The vertex and index formats of one render are 16-bit: the triangle budget is capped
    // so that the vertices of a render stay well below 65536.
    static constexpr int maxDetail = 60000;

    // All heights and errors 0; the detail 2000 without morphing, and a device mesh for it
    // when a 3D mode is open.
    explicit TerrainRep(int shift);
    ~TerrainRep();
    TerrainRep(const TerrainRep&) = delete;
    TerrainRep& operator=(const TerrainRep&) = delete;

    int size() const { return size_; }
    // The wrapped height of grid point (x, z); x and z may be any int.
    float height(int x, int z) const;
    // The triangle budget of a render (capped at maxDetail, at least 0) and geomorphing.
    void setDetail(int detail, bool morph);
    void setShading(bool shading) { shading_ = shading; }
    // Stores the height (clamped to 0..1) at (x, z), wrapped. Realtime updates the error
    // tree at once where the point lies; otherwise the next triangulation or collision
    // rebuilds the whole tree.
    void modify(int x, int z, float height, bool realtime);
    // The unit normal at grid point (x, z) from its four neighbours.
    Vector normal(int x, int z) const;

    // The error tree as a whole, and its bytes (error, height bound) per node below the
    // node count.
    void computeErrors();
    bool isTreeValid() const { return treeValid_; }
    int nodeCount() const { return nodeCount_; }
    std::uint8_t errorByte(int node) const { return errors_[2 * node]; }
    std::uint8_t boundByte(int node) const { return errors_[2 * node + 1]; }

    // Builds the triangulation for a view volume in terrain space (its eye point is the
    // viewer); the result stays in the shared state until the next triangulation.
    void triangulate(const Frustum& frustum);
    static int triangulatedVertexCount();
    static const TerrainVertex& triangulatedVertex(int index);
    // Three vertex indices per triangle, wound to face up.
    static const std::vector<std::uint16_t>& triangulatedIndices();

    // Triangulates for the context's camera, writes the result into the device mesh and
    // queues it on the model, whose render Transform places the terrain.
    void render(Model& model, const RenderContext& context);

    // The sphere of the radius swept along the ray (both in world space) against the
    // triangles of the full-detail tree, carried into the world by tform. A radius of 0 is
    // a pick by the segment from the ray's origin to its end.
    bool collide(const Ray& ray, float radius, CollisionInfo& info, const Transform& tform);

private:
    struct Corner {
        int x, z;
        float height;
    };
    struct ErrorPair {
        std::uint8_t error, bound;
    };
    struct SweepTest;

    Corner corner(int x, int z) const { return {x, z, height(x, z)}; }
    ErrorPair computeNode(int node, const Corner& apex, const Corner& v1, const Corner& v2);
    ErrorPair updateNode(int node, int x, int z, const Corner& apex, const Corner& v1,
                         const Corner& v2);
    void storePair(int node, const ErrorPair& pair);
    void validateTree();

    void evaluate(TerrainTri* tri);
    void split(TerrainTri* tri);
    void cull(TerrainTri* tri);
    void remakeMesh(int vertexCapacity, int triangleCapacity);

    bool collideNode(int node, const Corner& apex, const Corner& v1, const Corner& v2,
                     const SweepTest& test);

    std::vector<std::uint8_t> heights_;
    std::vector<std::uint8_t> errors_;
    gxMesh* mesh_ = nullptr;
    int size_;
    int shift_;
    int mask_;
    int nodeCount_;
    int detail_ = -1;
    int meshVertexCapacity_ = 0, meshTriangleCapacity_ = 0;
    bool morph_ = false;
    bool shading_ = false;
    bool treeValid_ = true;
};
