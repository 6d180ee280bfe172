// Meshes as wholes: shared reps, flipping, transforming, adding, bounds, normals, light
// and collision.

#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/primitives.h"
#include "scene3d/meshes/surface.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Differs from the default Brush() only by colour, so adding a mesh keeps its surface apart from
// the default-brush surfaces, and findSurface can look it up by an equal brush.
Brush redBrush() {
    Brush brush;
    brush.setColor(1, 0, 0);
    return brush;
}

// A surface of one triangle in the z = 0 plane, offset on x.
Surface* addTriangleSurface(Mesh& mesh, const Brush& brush, float x) {
    // The triangle's corners are (x, 0, 0), (x, 1, 0) and (x + 1, 0, 0). Its indices start at 0
    // because they count within the new surface, not across the mesh.
    Surface* surface = mesh.createSurface(brush);
    surface->addVertex(x, 0, 0, 0, 0);
    surface->addVertex(x, 1, 0, 0, 0);
    surface->addVertex(x + 1, 0, 0, 0, 0);
    surface->addTriangle(0, 1, 2);
    return surface;
}

// The clone shares its rep with the original: it hands back the same Surface pointers, and an edit
// through the copy shows through the original's pointer. The geometry also outlives the original
// mesh.
TEST(Mesh, CopiesShareTheGeometryUntilTheLastOneGoes) {
    auto original = std::make_unique<Mesh>();
    Surface* surface = addTriangleSurface(*original, Brush(), 0);
    std::unique_ptr<Mesh> copy(original->clone());
    EXPECT_EQ(copy->getMesh(), copy.get());
    ASSERT_EQ(copy->getSurfaces().size(), 1u);
    EXPECT_EQ(copy->getSurfaces()[0], surface);
    copy->getSurfaces()[0]->addVertex(7, 7, 7, 0, 0);
    EXPECT_EQ(surface->vertexCount(), 4);
    original.reset();
    EXPECT_EQ(copy->getSurfaces()[0]->vertexCount(), 4) << "the copy keeps the rep";
}

// The cube's first triangle starts as (0, 1, 2) with vertex 0's normal (0, 0, -1). One flip swaps
// the last two corners and negates the normals. A second flip must match a freshly built cube
// exactly.
TEST(Mesh, FlippingTwiceRestoresTrianglesAndNormals) {
    std::unique_ptr<Mesh> mesh(createCube(Brush()));
    Surface* surface = mesh->getSurfaces()[0];
    mesh->flip();
    EXPECT_EQ(surface->triangle(0).verts[1], 2);
    EXPECT_EQ(surface->triangle(0).verts[2], 1);
    EXPECT_TRUE(near(surface->normal(0), {0, 0, 1}));
    mesh->flip();
    std::unique_ptr<Mesh> fresh(createCube(Brush()));
    Surface* original = fresh->getSurfaces()[0];
    for (int t = 0; t < surface->triangleCount(); ++t)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(surface->triangle(t).verts[c], original->triangle(t).verts[c]);
    for (int v = 0; v < surface->vertexCount(); ++v)
        EXPECT_TRUE(near(surface->normal(v), original->normal(v))) << v;
}

// The matrix is diag(2, 4, 1) with the offset (10, 0, 0). Vertex 1 at (0, 1, 0) becomes (10, 4,
// 0). The normal is multiplied by the cofactor diag(4·1, 2·1, 2·4), so (1, 1, 0) becomes (4, 2,
// 0).
TEST(Mesh, TransformsMovePositionsAndCarryNormalsByTheCofactor) {
    Mesh mesh;
    Surface* surface = addTriangleSurface(mesh, Brush(), 0);
    surface->setNormal(1, {1, 1, 0});
    mesh.transform(Transform(Matrix({2, 0, 0}, {0, 4, 0}, {0, 0, 1}), {10, 0, 0}));
    EXPECT_TRUE(near(surface->position(1), {10, 4, 0}));
    EXPECT_TRUE(near(surface->normal(1), {4, 2, 0})) << "cofactor diag(4, 2, 8), not normalised";
}

TEST(Mesh, BoundsFollowTheGeometry) {
    Mesh mesh;
    const Box& empty = mesh.getBounds();
    // An empty mesh has an inverted box, with maximum minus minimum on x equal to -2e7.
    EXPECT_EQ(empty.maximum.x - empty.minimum.x, -20000000.0f);
    Surface* surface = addTriangleSurface(mesh, Brush(), 0);
    EXPECT_TRUE(near(mesh.getBounds().maximum, {1, 1, 0}));
    // No explicit update is called, so getBounds must pick up a position change made through the
    // surface.
    surface->setCoords(0, {-3, 0, 0});
    EXPECT_TRUE(near(mesh.getBounds().minimum, {-3, 0, 0}));
}

// The surfaces have brushes default, red and default, so the two default ones merge. The third
// one's vertices land at 3..5, and its triangle (0, 1, 2) is shifted by 3 to (3, 4, 5). The red
// surface keeps its own slot at index 1.
TEST(Mesh, AddingMergesSurfacesOfEqualBrushesWithShiftedIndices) {
    Mesh source;
    addTriangleSurface(source, Brush(), 0);
    addTriangleSurface(source, redBrush(), 5);
    addTriangleSurface(source, Brush(), 10);
    Mesh copy;
    copy.add(source);
    ASSERT_EQ(copy.getSurfaces().size(), 2u);
    Surface* merged = copy.getSurfaces()[0];
    ASSERT_EQ(merged->vertexCount(), 6);
    ASSERT_EQ(merged->triangleCount(), 2);
    EXPECT_TRUE(near(merged->position(3), {10, 0, 0}));
    EXPECT_EQ(merged->triangle(1).verts[0], 3);
    EXPECT_EQ(merged->triangle(1).verts[2], 5);
    EXPECT_EQ(copy.findSurface(redBrush()), copy.getSurfaces()[1]);

    // The copy holds its own vertices, so writing to it leaves the source's positions and surface
    // count untouched.
    merged->setCoords(0, {99, 0, 0});
    EXPECT_TRUE(near(source.getSurfaces()[0]->position(0), {0, 0, 0})) << "own geometry";
    EXPECT_EQ(source.getSurfaces().size(), 3u);

    // Adding a mesh to itself must not double its surfaces.
    copy.add(copy);
    EXPECT_EQ(merged->vertexCount(), 6) << "adding to itself changes nothing";
}

TEST(Mesh, SmoothingRunsOnlyAfterGeometryChanges) {
    std::unique_ptr<Mesh> mesh(createCube(Brush()));
    Surface* surface = mesh->getSurfaces()[0];
    mesh->updateNormals();
    // Vertex 0's corner is in both triangles of the front face and in one of each of
    // the left and top faces.
    const Vector smoothed = Vector(-1, 1, -2).normalized();
    EXPECT_TRUE(near(surface->normal(0), smoothed));
    // Setting a normal is not a geometry change, so the next updateNormals skips smoothing and
    // keeps the hand-set, unnormalised normal.
    surface->setNormal(0, {0, 0, 5});
    mesh->updateNormals();
    EXPECT_TRUE(near(surface->normal(0), {0, 0, 5})) << "no geometry change since";
    // Moving a position counts as a geometry change, so smoothing runs again and restores vertex
    // 0's averaged normal.
    surface->setCoords(1, {1, 1, -1});
    mesh->updateNormals();
    EXPECT_TRUE(near(surface->normal(0), smoothed));
}

TEST(Mesh, LightAddsToTheVertexColours) {
    Mesh mesh;
    Surface* surface = addTriangleSurface(mesh, Brush(), 0);
    // Each vertex starts black with alpha 0x80, facing +z, with normals of length 2.
    for (int v = 0; v < 3; ++v) {
        surface->setColor(v, 0x80000000);
        surface->setNormal(v, {0, 0, 2});
    }
    // The light sits at vertex 0's own position with range 0 and colour (1, 0, 0). This gives full
    // red and sets alpha to 255.
    lightMesh(mesh, {0, 0, 0}, {1, 0, 0}, 0);
    EXPECT_EQ(surface->vertex(0).color, 0xffff0000u) << "red, alpha 255";

    surface->setColor(0, 0xff000000);
    // The light is below the z = 0 face while the normals point up, so nothing is added.
    lightMesh(mesh, {0, 0, -4}, {0, 1, 1}, 8);
    EXPECT_EQ(surface->vertex(0).color, 0xff000000u) << "light behind the face";
    lightMesh(mesh, {0, 0, 4}, {0, 0.25f, 0.5f}, 2);
    // Straight above vertex 0: range / |L| = 0.5, w / |L| = 1.
    EXPECT_EQ(surface->vertex(0).color, 0xff001f3fu);
}

TEST(Mesh, ASweepReportsTheSurfaceAndTriangleItHits) {
    std::unique_ptr<Mesh> cube(createCube(Brush()));
    struct Case {
        float x, y;
        int triangle;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 0}, Case{-0.5f, -0.5f, 1}}) {
        CollisionInfo info;
        // The ray starts at z = -5 and runs 10 units along +z. It meets the cube's face at z = -1
        // after 4 units, so the time is 0.4. The two points fall on either side of the face's
        // diagonal, which gives triangles 0 and 1.
        ASSERT_TRUE(cube->collide(Ray({c.x, c.y, -5}, {0, 0, 10}), 0, &info, Transform()));
        EXPECT_EQ(info.surface, cube->getSurfaces()[0]);
        EXPECT_EQ(info.triangle, c.triangle);
        EXPECT_NEAR(info.time, 0.4f, 1e-5f);
    }
    // Clearing the surface's vertices and triangles must leave the collider with nothing to hit,
    // so it cannot be a stale copy.
    cube->getSurfaces()[0]->clear(true, true);
    CollisionInfo info;
    EXPECT_FALSE(cube->collide(Ray({0.5f, 0.5f, -5}, {0, 0, 10}), 0, &info, Transform()))
        << "the collider follows the geometry";
}

} // namespace
