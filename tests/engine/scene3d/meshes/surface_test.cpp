// Surfaces: their vertex records, the counters they raise in their rep, and smoothing.

#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/surface.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Each test gets a fresh MeshRep that creates and keeps its single surface, so the geometry and
// brush counters start from the rep's initial values.
struct SurfaceOfRep : ::testing::Test {
    MeshRep rep;
    Surface* surface = rep.createSurface(Brush());
};

TEST_F(SurfaceOfRep, VertexRecordsStartWhiteWithoutNormalOrBones) {
    // addVertex returns the new vertex's index within the surface.
    EXPECT_EQ(surface->addVertex(1, 2, 3, 0.25f, 0.75f), 0);
    EXPECT_EQ(surface->addVertex(4, 5, 6, 0, 0), 1);

    // The record as bytes: a device vertex first, then the bone indices and weights.
    unsigned char bytes[64];
    std::memcpy(bytes, &surface->vertex(0), sizeof bytes);
    float floats[11];
    // Bytes 0–23 hold the position and normal as six floats; the normal is all zeros. Bytes 28–43
    // hold the two texture coordinate sets. floats[6] is left unfilled because bytes 24–27 hold
    // the colour.
    std::memcpy(floats, bytes, 24);
    std::memcpy(floats + 7, bytes + 28, 16);
    const float expected[] = {1, 2, 3, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(floats[i], expected[i]) << i;
    std::uint32_t colour;
    std::memcpy(&colour, bytes + 24, 4);
    EXPECT_EQ(colour, 0xffffffffu);
    EXPECT_EQ(floats[7], 0.25f);
    EXPECT_EQ(floats[8], 0.75f);
    EXPECT_EQ(floats[9], 0.25f) << "both coordinate sets";
    EXPECT_EQ(floats[10], 0.75f);
    // The first bone index byte follows the coordinates at offset 44.
    EXPECT_EQ(bytes[44], 0xff) << "no bone";
}

TEST_F(SurfaceOfRep, TriangleIndicesAreCutTo16Bits) {
    // Only the low 16 bits are kept: 65536 becomes 0 and 65537 becomes 1. Nothing checks the
    // indices against the vertex count, since the surface has no vertices yet.
    EXPECT_EQ(surface->addTriangle(65536, 65537, 3), 0);
    EXPECT_EQ(surface->addTriangle(1, 2, 3), 1);
    const Surface::Triangle& triangle = surface->triangle(0);
    EXPECT_EQ(triangle.verts[0], 0);
    EXPECT_EQ(triangle.verts[1], 1);
    EXPECT_EQ(triangle.verts[2], 3);
}

// What each change does to the rep's geometry counter: only changes of positions,
// vertex and triangle lists count.
TEST_F(SurfaceOfRep, GeometryChangesRaiseTheCounterAndOthersDoNot) {
    // Two vertices come first, so the "add vertex" case makes a third and the "add triangle"
    // case's (0, 1, 2) refers to real vertices. The cases run in order on the same surface.
    surface->addVertex(0, 0, 0, 0, 0);
    surface->addVertex(1, 0, 0, 0, 0);
    struct Case {
        const char* change;
        std::function<void(Surface&)> apply;
        int raise;
    };
    const Case cases[] = {
        {"add vertex", [](Surface& s) { s.addVertex(0, 1, 0, 0, 0); }, 1},
        {"add triangle", [](Surface& s) { s.addTriangle(0, 1, 2); }, 1},
        {"position",
         [](Surface& s) {
             s.setCoords(1, {2, 0, 0});
         },
         1},
        {"normal",
         [](Surface& s) {
             s.setNormal(1, {0, 1, 0});
         },
         0},
        {"colour", [](Surface& s) { s.setColor(1, 0xff102030); }, 0},
        {"texture coordinates", [](Surface& s) { s.setTexCoords(1, 1, 0.5f, 0.5f); }, 0},
        {"colour from rgb",
         [](Surface& s) {
             s.setVertexRGB(0, {1, 0, 0});
         },
         0},
        {"clear nothing", [](Surface& s) { s.clear(false, false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int before = rep.geometryCounter, brushes = rep.brushCounter;
        c.apply(*surface);
        EXPECT_EQ(rep.geometryCounter, before + c.raise);
        EXPECT_EQ(rep.brushCounter, brushes);
    }
    EXPECT_EQ(surface->vertexCount(), 3) << "clearing nothing keeps the arrays";
    EXPECT_EQ(surface->triangleCount(), 1);
    const int brushes = rep.brushCounter;
    // Only a brush change raises the brush counter.
    surface->setBrush(Brush());
    EXPECT_EQ(rep.brushCounter, brushes + 1);
    // clear(true, false) empties the vertices but keeps the triangle list.
    surface->clear(true, false);
    EXPECT_EQ(surface->vertexCount(), 0);
    EXPECT_EQ(surface->triangleCount(), 1);
}

// The surface has one vertex, so indices 1, -1 and 5 and texture set 2 are all out of range. The
// setters ignore them without raising the counter, and reading vertex 7 yields zeros.
TEST_F(SurfaceOfRep, SettersOutsideTheSurfaceChangeNothing) {
    surface->addVertex(1, 2, 3, 0, 0);
    const int before = rep.geometryCounter;
    surface->setCoords(1, {9, 9, 9});
    surface->setCoords(-1, {9, 9, 9});
    surface->setTexCoords(0, 2, 9, 9);
    surface->setColor(5, 0);
    EXPECT_EQ(rep.geometryCounter, before);
    EXPECT_TRUE(near(surface->position(0), {1, 2, 3}));
    EXPECT_EQ(surface->vertex(0).texCoords[1][0], 0);
    EXPECT_TRUE(near(surface->position(7), {0, 0, 0})) << "read as zeros";
}

TEST_F(SurfaceOfRep, ColoursAreBytesReadBackOver255) {
    surface->addVertex(0, 0, 0, 0, 0);
    // Red 0.5 · 255 = 127.5 becomes 0x7f. Green 2 is clamped to 0xff and blue -1 to 0. Alpha stays
    // 0xff.
    surface->setVertexRGB(0, {0.5f, 2, -1});
    EXPECT_EQ(surface->vertex(0).color, 0xff7fff00u) << "floor(127.5), clamped, clamped";
    // Reading back divides each byte by 255, so red returns as 127/255, not 0.5.
    EXPECT_TRUE(near(surface->getVertexColor(0), {127 * 0.003921569f, 1, 0}));
}

TEST_F(SurfaceOfRep, SmoothingSharesNormalsAtPositionsWithinTheTolerance) {
    // Two triangles at right angles along the edge x = 0 (z from 0 to 1), the second's
    // copies of the edge 5e-7 off on x; a third triangle without area at the first corner.
    surface->addVertex(0, 0, 0, 0, 0);
    surface->addVertex(0, 0, 1, 0, 0);
    surface->addVertex(1, 0, 0, 0, 0);
    surface->addVertex(5e-7f, 0, 0, 0, 0);
    surface->addVertex(5e-7f, 0, 1, 0, 0);
    surface->addVertex(0, 1, 0, 0, 0);
    surface->addTriangle(0, 1, 2); // normal (0, 1, 0)
    surface->addTriangle(3, 5, 4); // normal (1, 0, 0)
    surface->addTriangle(0, 0, 0);
    // Vertices 3 and 4 lie 5e-7 from 0 and 1, so the four share the normalised sum of (0, 1, 0)
    // and (1, 0, 0). The zero-area triangle at vertex 0 adds no direction. Vertices 2 and 5 each
    // touch only one triangle and keep its face normal.
    surface->updateNormals();
    const float diagonal = 1 / std::sqrt(2.0f);
    for (int shared : {0, 1, 3, 4})
        EXPECT_TRUE(near(surface->normal(shared), {diagonal, diagonal, 0})) << shared;
    EXPECT_TRUE(near(surface->normal(2), {0, 1, 0}));
    EXPECT_TRUE(near(surface->normal(5), {1, 0, 0}));
}

// The same two triangles at right angles, the second's edge moved along x by an offset,
// wherever on the x axis the edge lies: they share normals exactly where the moved
// positions stay within 1e-6 of the first ones.
TEST(SurfaceSmoothing, PositionsWithinTheToleranceShareWhereverTheyLie) {
    // Bases range from zero to large magnitudes so that float rounding of base + offset matters.
    // At 1e5 the float spacing is 2^-7, so a 5e-7 offset rounds away entirely. At -3e6 the spacing
    // is 0.25, so the 0.25 offset still moves the positions apart.
    const float bases[] = {
        0,    -3e-7f, 1.52587890625e-5f - 4e-7f, 0.5f, 7.9999995f, -12.5f, 8190.999f, 8191.5f,
        1e5f, -3e6f};
    const float offsets[] = {5e-7f, -9e-7f, 1.5e-6f, -3e-6f, 0.25f};
    const float diagonal = 1 / std::sqrt(2.0f);
    for (const float base : bases) {
        for (const float offset : offsets) {
            SCOPED_TRACE(::testing::Message() << base << " moved by " << offset);
            MeshRep rep;
            Surface* surface = rep.createSurface(Brush());
            const float moved = base + offset;
            surface->addVertex(base, 0, 0, 0, 0);
            surface->addVertex(base, 0, 1, 0, 0);
            surface->addVertex(base + 1, 0, 0, 0, 0);
            surface->addVertex(moved, 0, 0, 0, 0);
            surface->addVertex(moved, 0, 1, 0, 0);
            surface->addVertex(moved, 1, 0, 0, 0);
            surface->addTriangle(0, 1, 2); // normal (0, 1, 0)
            surface->addTriangle(3, 5, 4); // normal (1, 0, 0)
            surface->updateNormals();
            // The expectation uses the rounded float distance, so a sub-tolerance offset lost to
            // rounding still counts as shared.
            const bool shared = std::fabs(moved - base) <= 1e-6f;
            const Vector first = shared ? Vector(diagonal, diagonal, 0) : Vector(0, 1, 0);
            const Vector second = shared ? Vector(diagonal, diagonal, 0) : Vector(1, 0, 0);
            for (int index : {0, 1}) EXPECT_TRUE(near(surface->normal(index), first)) << index;
            for (int index : {3, 4}) EXPECT_TRUE(near(surface->normal(index), second)) << index;
        }
    }
}

TEST_F(SurfaceOfRep, AVertexThatNoTriangleTouchesKeepsItsNormal) {
    surface->addVertex(5, 5, 5, 0, 0);
    surface->setNormal(0, {0, 0, 2});
    // Smoothing only writes normals of vertices that some triangle uses, so this one keeps its
    // unnormalised (0, 0, 2).
    surface->updateNormals();
    EXPECT_TRUE(near(surface->normal(0), {0, 0, 2}));
}

} // namespace
