// The primitives' exact vertex and triangle tables.

#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/primitives.h"
#include "scene3d/meshes/surface.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Kept at float precision so the expected ring positions are computed the same way as the
// primitives' own.
constexpr float pi = 3.14159265f;

// Expected sizes of one surface.
struct Counts {
    int vertices, triangles;
};

// The factory returns a new Mesh that the caller owns. The surfaces list gives one Counts per
// surface, in getSurfaces order.
struct PrimitiveCase {
    const char* name;
    std::function<Mesh*()> make;
    std::vector<Counts> surfaces;
};

// For n sides, the open cylinder has 2(n + 1) vertices and 2n triangles: 8 gives 18 and 16, and 3
// gives the 8 and 6 expected for 0. The open cone has 2n + 1 vertices and n triangles: 8 gives 17
// and 8. The 8-segment sphere has 16 top pole vertices, 7 rings of 17 and 16 bottom poles, which
// makes 151 vertices.
const PrimitiveCase primitiveCases[] = {
    {"cube", [] { return createCube(Brush()); }, {{24, 12}}},
    {"sphere 8", [] { return createSphere(Brush(), 8); }, {{151, 224}}},
    {"sphere 2", [] { return createSphere(Brush(), 2); }, {{13, 8}}},
    {"sphere 1 is built as 2", [] { return createSphere(Brush(), 1); }, {{13, 8}}},
    {"cylinder 8 solid", [] { return createCylinder(Brush(), 8, true); }, {{18, 16}, {16, 12}}},
    {"cylinder 8 open", [] { return createCylinder(Brush(), 8, false); }, {{18, 16}}},
    {"cylinder 0 is built as 3", [] { return createCylinder(Brush(), 0, false); }, {{8, 6}}},
    {"cone 3 solid", [] { return createCone(Brush(), 3, true); }, {{7, 3}, {3, 1}}},
    {"cone 8 open", [] { return createCone(Brush(), 8, false); }, {{17, 8}}},
};

// Every shape is built around the origin, so a triangle faces outwards when its winding normal
// points the same way as its centroid.
TEST(Primitives, SurfacesHoldTheirCountsAndEveryTriangleFacesOutwards) {
    for (const PrimitiveCase& c : primitiveCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> mesh(c.make());
        ASSERT_EQ(mesh->getSurfaces().size(), c.surfaces.size());
        for (std::size_t s = 0; s < c.surfaces.size(); ++s) {
            const Surface* surface = mesh->getSurfaces()[s];
            EXPECT_EQ(surface->vertexCount(), c.surfaces[s].vertices);
            EXPECT_EQ(surface->triangleCount(), c.surfaces[s].triangles);
            for (int t = 0; t < surface->triangleCount(); ++t) {
                // Indices are stored as 16-bit values, so a range check against vertexCount
                // catches any index that fell outside the surface.
                const std::uint16_t* v = surface->triangle(t).verts;
                for (int corner = 0; corner < 3; ++corner)
                    ASSERT_LT(v[corner], surface->vertexCount()) << "triangle " << t;
                const Vector p0 = surface->position(v[0]), p1 = surface->position(v[1]),
                             p2 = surface->position(v[2]);
                const Vector facing = (p1 - p0).cross(p2 - p0);
                // Degenerate triangles have no direction to check, so a near-zero cross product
                // skips the facing test.
                if (facing.length() > 1e-6f) {
                    EXPECT_GT(facing.dot((p0 + p1 + p2) / 3), 0) << "triangle " << t;
                }
            }
            // Every vertex must keep the defaults: white, no bone (0xff), and both texture
            // coordinate sets equal.
            for (int v = 0; v < surface->vertexCount(); ++v) {
                EXPECT_EQ(surface->vertex(v).color, 0xffffffffu);
                EXPECT_EQ(surface->vertex(v).bones[0], 0xff);
                EXPECT_EQ(surface->vertex(v).texCoords[0][0], surface->vertex(v).texCoords[1][0]);
                EXPECT_EQ(surface->vertex(v).texCoords[0][1], surface->vertex(v).texCoords[1][1]);
            }
        }
    }
}

// One vertex to look up by surface and index, with its expected position, normal and first-set u,
// v.
struct NamedVertex {
    const char* name;
    std::function<Mesh*()> make;
    int surface, index;
    Vector position, normal;
    float u, v;
};

TEST(Primitives, NamedVerticesSitWhereProgramsFindThem) {
    // Ring 1 of the 8-segment sphere lies pi/8 down from the top pole. The 3-sided cone's ring
    // corners sit at multiples of 120°, where the sine is ±sqrt(3)/2.
    const float c8 = std::cos(pi / 8), s8 = std::sin(pi / 8);
    const float r3 = std::sqrt(3.0f) / 2;
    // The sphere's pole vertices are one per column, each placed half a column past its column's
    // u. For 16 columns, top pole 3 gets u = 3.5/16. Ring vertices start after the 16 top poles,
    // so ring 1 column 0 is index 16. The last vertex of a ring repeats column 0's position with u
    // = 1. The cylinder stores each side column as a top and bottom pair, so index 3 is column 1's
    // bottom.
    const NamedVertex cases[] = {
        {"cube first", [] { return createCube(Brush()); }, 0, 0, {-1, 1, -1}, {0, 0, -1}, 0, 0},
        {"cube last", [] { return createCube(Brush()); }, 0, 23, {-1, -1, 1}, {0, -1, 0}, 0, 1},
        {"sphere ring 1 column 0",
         [] { return createSphere(Brush(), 8); },
         0,
         16,
         {0, c8, s8},
         {0, c8, s8},
         0,
         0.125f},
        {"sphere top pole 3",
         [] { return createSphere(Brush(), 8); },
         0,
         3,
         {0, 1, 0},
         {0, 1, 0},
         3.5f / 16,
         0},
        {"sphere bottom pole 0",
         [] { return createSphere(Brush(), 8); },
         0,
         135,
         {0, -1, 0},
         {0, -1, 0},
         0.5f / 16,
         1},
        {"sphere ring end",
         [] { return createSphere(Brush(), 2); },
         0,
         8,
         {0, 0, 1},
         {0, 0, 1},
         1,
         0.5f},
        {"cylinder side 3 (column 1 bottom)",
         [] { return createCylinder(Brush(), 4, true); },
         0,
         3,
         {-1, -1, 0},
         {-1, 0, 0},
         0.25f,
         1},
        {"cylinder cap 1 (bottom of column 0)",
         [] { return createCylinder(Brush(), 4, true); },
         1,
         1,
         {0, -1, 1},
         {0, -1, 0},
         0.5f,
         1},
        {"cone apex 1",
         [] { return createCone(Brush(), 3, true); },
         0,
         1,
         {0, 1, 0},
         {0, 1, 0},
         0.5f,
         0},
        {"cone ring 1",
         [] { return createCone(Brush(), 3, true); },
         0,
         4,
         {-r3, -1, -0.5f},
         {-r3, 0, -0.5f},
         1.0f / 3,
         1},
        {"cone base 0",
         [] { return createCone(Brush(), 3, true); },
         1,
         0,
         {0, -1, 1},
         {0, 0, 1},
         0.5f,
         1},
    };
    // Only the first texture coordinate set is compared here; the counts test already requires the
    // second set to equal it.
    for (const NamedVertex& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> mesh(c.make());
        const Surface* surface = mesh->getSurfaces()[c.surface];
        EXPECT_TRUE(near(surface->position(c.index), c.position));
        EXPECT_TRUE(near(surface->normal(c.index), c.normal));
        EXPECT_NEAR(surface->vertex(c.index).texCoords[0][0], c.u, 1e-6f);
        EXPECT_NEAR(surface->vertex(c.index).texCoords[0][1], c.v, 1e-6f);
    }
}

// One triangle to look up by surface and index, with its three expected corner indices.
struct NamedTriangle {
    const char* name;
    std::function<Mesh*()> make;
    int surface, index;
    int verts[3];
};

TEST(Primitives, NamedTrianglesJoinTheirVertices) {
    // The sphere's top cap joins pole 0 with ring 1's columns 1 and 0, at indices 17 and 16. The
    // cylinder's top cap uses the even (top) vertex indices and its bottom cap the odd ones, wound
    // the other way.
    const NamedTriangle cases[] = {
        {"cube 11", [] { return createCube(Brush()); }, 0, 11, {20, 22, 23}},
        {"sphere top cap 0", [] { return createSphere(Brush(), 8); }, 0, 0, {0, 17, 16}},
        {"sphere band 1 second", [] { return createSphere(Brush(), 8); }, 0, 17, {16, 34, 33}},
        {"sphere bottom cap last",
         [] { return createSphere(Brush(), 8); },
         0,
         223,
         {133, 134, 150}},
        {"cylinder side 1", [] { return createCylinder(Brush(), 8, true); }, 0, 1, {0, 3, 1}},
        {"cylinder top cap", [] { return createCylinder(Brush(), 8, true); }, 1, 0, {0, 4, 2}},
        {"cylinder bottom cap", [] { return createCylinder(Brush(), 8, true); }, 1, 1, {1, 3, 5}},
        {"cone side 2", [] { return createCone(Brush(), 3, true); }, 0, 2, {2, 6, 5}},
        {"cone base", [] { return createCone(Brush(), 3, true); }, 1, 0, {0, 1, 2}},
    };
    for (const NamedTriangle& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> mesh(c.make());
        const Surface::Triangle& triangle = mesh->getSurfaces()[c.surface]->triangle(c.index);
        for (int corner = 0; corner < 3; ++corner)
            EXPECT_EQ(triangle.verts[corner], c.verts[corner]) << corner;
    }
}

} // namespace
