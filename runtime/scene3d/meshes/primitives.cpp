/*
 * Builds the unit cube, sphere, cylinder and cone as new Meshes whose vertices go in through the
 * local addVertex helper. Each builder first lays down all vertices of a surface in a fixed order,
 * then adds triangles whose indices are computed from that order, so the vertex loops and the
 * index formulas must change together. Round seams repeat the first column at the end (j % n or j
 * % s turns the last column back to angle 0) so u can run from 0 to 1 without wrapping. Cylinders
 * and cones get a second surface, for caps or base, only when solid.
 */
#include "scene3d/meshes/primitives.h"

#include "scene3d/geometry/rotation_matrices.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/surface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;

// One face's outward normal and its four corners in order, so that triangles (0, 1, 2) and (0, 2,
// 3) cover it.
struct CubeFace {
    Vector normal;
    Vector corners[4];
};

// Seen from outside, each face's first corner is its top left.
const CubeFace cubeFaces[6] = {
    {{0, 0, -1}, {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}},
    {{1, 0, 0}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
    {{0, 0, 1}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
    {{-1, 0, 0}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
};
// The (u, v) of corner k: the first, top-left corner gets (0, 0) and the third, opposite corner
// gets (1, 1).
const float cubeCornerUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Surface::addVertex leaves the normal unset, so it is written at the returned index straight
// after.
void addVertex(Surface* surface, const Vector& position, const Vector& normal, float u, float v) {
    const int index = surface->addVertex(position.x, position.y, position.z, u, v);
    surface->setNormal(index, normal);
}

// The k axis of yawMatrix(angle): angle 0 points along +z, growing angles turn to -x.
Vector around(float angle) { return yawMatrix(angle).k; }

} // namespace

// Each face has its own four vertices so that it keeps its own normal and UVs; face f uses
// vertices 4f to 4f + 3, which is 24 vertices in all.
Mesh* createCube(const Brush& brush) {
    Mesh* mesh = new Mesh;
    Surface* surface = mesh->createSurface(brush);
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner)
            addVertex(surface, cubeFaces[face].corners[corner], cubeFaces[face].normal,
                      cubeCornerUV[corner][0], cubeCornerUV[corner][1]);
        // For face 1 this adds (4, 5, 6) and (4, 6, 7).
        surface->addTriangle(4 * face, 4 * face + 1, 4 * face + 2);
        surface->addTriangle(4 * face, 4 * face + 2, 4 * face + 3);
    }
    return mesh;
}

// With s rings of latitude and n = 2s columns, the vertices are n top-pole copies, s - 1 rings of
// n + 1 each, and n bottom-pole copies; with segments 2 that is 4 + 5 + 4 = 13.
Mesh* createSphere(const Brush& brush, int segments) {
    const int s = std::clamp(segments, 2, 100);
    const int n = 2 * s;
    Mesh* mesh = new Mesh;
    Surface* surface = mesh->createSurface(brush);
    // One pole copy per column, with u at the column's centre, so each pole triangle gets its own
    // u.
    for (int i = 0; i < n; ++i) addVertex(surface, {0, 1, 0}, {0, 1, 0}, (i + 0.5f) / n, 0);
    for (int h = 1; h < s; ++h) {
        // h steps the pitch evenly from -pi/2 + pi/s to pi/2 - pi/s and leaves out the poles; with
        // s = 2 the single ring sits at pitch 0.
        const float pitch = h * pi / s - pi / 2;
        for (int j = 0; j <= n; ++j) {
            // The k axis of a rotation is a unit vector, so it serves as both position and normal
            // on the unit sphere.
            const Vector p = (yawMatrix((j % n) * 2 * pi / n) * pitchMatrix(pitch)).k;
            addVertex(surface, p, p, static_cast<float>(j) / n, static_cast<float>(h) / s);
        }
    }
    for (int i = 0; i < n; ++i) addVertex(surface, {0, -1, 0}, {0, -1, 0}, (i + 0.5f) / n, 1);

    // The index of column j of ring h, counted after the n top copies: with n = 4, ring(1, 0) is 4
    // and ring(1, 4) is 8.
    const auto ring = [n](int h, int j) { return n + (h - 1) * (n + 1) + j; };
    // The first bottom-pole copy: 4 + 5 = 9 when s = 2.
    const int bottom = n + (s - 1) * (n + 1);
    for (int i = 0; i < n; ++i) surface->addTriangle(i, ring(1, i + 1), ring(1, i));
    // Two triangles per quad between rings h and h + 1; with s = 2 this loop does not run.
    for (int h = 1; h <= s - 2; ++h) {
        for (int j = 0; j < n; ++j) {
            surface->addTriangle(ring(h, j), ring(h, j + 1), ring(h + 1, j + 1));
            surface->addTriangle(ring(h, j), ring(h + 1, j + 1), ring(h + 1, j));
        }
    }
    for (int i = 0; i < n; ++i)
        surface->addTriangle(ring(s - 1, i), ring(s - 1, i + 1), bottom + i);
    return mesh;
}

// Side vertices come in pairs per column: top at 2j and bottom at 2j + 1, with horizontal normals.
Mesh* createCylinder(const Brush& brush, int segments, bool solid) {
    const int s = std::clamp(segments, 3, 100);
    Mesh* mesh = new Mesh;
    Surface* side = mesh->createSurface(brush);
    for (int j = 0; j <= s; ++j) {
        const Vector k = around((j % s) * 2 * pi / s);
        const float u = static_cast<float>(j) / s;
        addVertex(side, {k.x, 1, k.z}, {k.x, 0, k.z}, u, 0);
        addVertex(side, {k.x, -1, k.z}, {k.x, 0, k.z}, u, 1);
    }
    // Quad i joins columns i and i + 1: for i = 0 the triangles are (0, 2, 3) and (0, 3, 1).
    for (int i = 0; i < s; ++i) {
        side->addTriangle(2 * i, 2 * i + 2, 2 * i + 3);
        side->addTriangle(2 * i, 2 * i + 3, 2 * i + 1);
    }
    if (!solid) return mesh;

    // The caps need vertices of their own because their normals point straight up or down. Their
    // UVs map x and z from -1..1 onto 0..1.
    Surface* caps = mesh->createSurface(brush);
    for (int j = 0; j < s; ++j) {
        const Vector k = around(j * 2 * pi / s);
        const float u = (k.x + 1) / 2, v = (k.z + 1) / 2;
        addVertex(caps, {k.x, 1, k.z}, {0, 1, 0}, u, v);
        addVertex(caps, {k.x, -1, k.z}, {0, -1, 0}, u, v);
    }
    // Both caps are fans from column 0, the bottom one wound the other way; with s = 3 they are
    // (0, 4, 2) and (1, 3, 5).
    for (int i = 2; i < s; ++i) {
        caps->addTriangle(0, 2 * i, 2 * i - 2);
        caps->addTriangle(1, 2 * i - 1, 2 * i + 1);
    }
    return mesh;
}

// The side holds s apex copies at 0..s-1, then s + 1 rim vertices at s..2s.
Mesh* createCone(const Brush& brush, int segments, bool solid) {
    const int s = std::clamp(segments, 3, 100);
    Mesh* mesh = new Mesh;
    Surface* side = mesh->createSurface(brush);
    for (int i = 0; i < s; ++i) addVertex(side, {0, 1, 0}, {0, 1, 0}, (i + 0.5f) / s, 0);
    for (int j = 0; j <= s; ++j) {
        const Vector k = around((j % s) * 2 * pi / s);
        // Rim normals are horizontal, as on the cylinder, and do not follow the slope.
        addVertex(side, {k.x, -1, k.z}, {k.x, 0, k.z}, static_cast<float>(j) / s, 1);
    }
    // With s = 3, triangle 0 is apex 0 with rims 4 and 3.
    for (int i = 0; i < s; ++i) side->addTriangle(i, s + i + 1, s + i);
    if (!solid) return mesh;

    Surface* base = mesh->createSurface(brush);
    for (int j = 0; j < s; ++j) {
        const Vector k = around(j * 2 * pi / s);
        addVertex(base, {k.x, -1, k.z}, {k.x, 0, k.z}, (k.x + 1) / 2, (k.z + 1) / 2);
    }
    // A fan from rim vertex 0; with s = 3 it makes the single triangle (0, 1, 2).
    for (int i = 2; i < s; ++i) base->addTriangle(0, i - 1, i);
    return mesh;
}
