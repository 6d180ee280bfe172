// The mesh, surface and vertex commands, run as a program calls them.

#include "command_test_support.h"
#include "core/boundary/debug_flag.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/scene_device_hooks.h"
#include "scene3d/collision/mesh_tree.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/meshes/meshes.h"
#include "scene3d/world/command_frame.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A cube without a parent. The tests below rely on its 2 x 2 x 2 size and its 24 vertices.
int cube() { return call<int>("CreateCube", 0); }

// Surfaces are counted from 1, so this is the first surface.
int firstSurface(int mesh) { return call<int>("GetSurface", mesh, 1); }

// A surface handle is used as the address of its Surface. This lets tests look at device meshes
// directly.
Surface* surfaceAt(int handle) { return reinterpret_cast<Surface*>(handle); }

// A triangle surface of a new mesh: vertices (0, 0, 0), (0, 1, 0), (1, 0, 0).
int triangleSurface(int mesh) {
    // Brush 0 and normals (0, 0, 1) throughout. The single triangle is vertices 0, 1, 2.
    const int surface = call<int>("CreateSurface", mesh, 0);
    call<int>("AddVertex", surface, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    call<int>("AddVertex", surface, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    call<int>("AddVertex", surface, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    call<int>("AddTriangle", surface, 0, 1, 2);
    return surface;
}

TEST(MeshCommands, SurfacesAreBuiltVertexByVertex) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int mesh = call<int>("CreateMesh", 0);
        EXPECT_EQ(take(call<RuntimeString*>("EntityClass", mesh)), "Mesh");
        EXPECT_EQ(call<int>("CountSurfaces", mesh), 0);
        const int surface = call<int>("CreateSurface", mesh, 0);
        EXPECT_EQ(call<int>("CountSurfaces", mesh), 1);
        EXPECT_EQ(call<int>("GetSurface", mesh, 1), surface);
        // AddVertex answers the new vertex's index, and AddTriangle the new triangle's index, both
        // counted from 0.
        EXPECT_EQ(call<int>("AddVertex", surface, 1.0f, 2.0f, 3.0f, 0.25f, 0.5f, 7.0f), 0);
        EXPECT_EQ(call<int>("AddVertex", surface, 4.0f, 5.0f, 6.0f, 0.0f, 0.0f, 1.0f), 1);
        EXPECT_EQ(call<int>("AddVertex", surface, 7.0f, 8.0f, 9.0f, 0.0f, 0.0f, 1.0f), 2);
        EXPECT_EQ(call<int>("AddTriangle", surface, 0, 1, 2), 0);
        // Index 65536 is kept in 16 bits and becomes 0, as the check on TriangleVertex below
        // shows.
        EXPECT_EQ(call<int>("AddTriangle", surface, 2, 1, 65536), 1);
        EXPECT_EQ(call<int>("CountVertices", surface), 3);
        EXPECT_EQ(call<int>("CountTriangles", surface), 2);
        EXPECT_EQ(call<int>("TriangleVertex", surface, 1, 0), 2);
        EXPECT_EQ(call<int>("TriangleVertex", surface, 1, 2), 0) << "cut to 16 bits";
        EXPECT_EQ(call<int>("TriangleVertex", surface, 5, 0), 0) << "no such triangle";

        EXPECT_EQ(call<float>("VertexY", surface, 0), 2.0f);
        // The u and v given to AddVertex land in both coordinate sets. VertexW answers 1 though 7
        // was passed.
        EXPECT_EQ(call<float>("VertexU", surface, 0, 1), 0.25f);
        EXPECT_EQ(call<float>("VertexV", surface, 0, 0), 0.5f);
        EXPECT_EQ(call<float>("VertexW", surface, 0, 0), 1.0f);
        call("VertexCoords", surface, 1, -1.0f, -2.0f, -3.0f);
        call("VertexNormal", surface, 1, 0.0f, 1.0f, 0.0f);
        // Only set 1 of vertex 1 is changed. Set 0 keeps the 0, 0 it was made with.
        call("VertexTexCoords", surface, 1, 0.5f, 0.75f, 1.0f, 1);
        EXPECT_EQ(call<float>("VertexX", surface, 1), -1.0f);
        EXPECT_EQ(call<float>("VertexZ", surface, 1), -3.0f);
        EXPECT_EQ(call<float>("VertexNY", surface, 1), 1.0f);
        EXPECT_EQ(call<float>("VertexU", surface, 1, 1), 0.5f);
        EXPECT_EQ(call<float>("VertexV", surface, 1, 1), 0.75f);
        EXPECT_EQ(call<float>("VertexU", surface, 1, 0), 0.0f) << "the other set is kept";
        call("VertexCoords", surface, 9, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(call<int>("CountVertices", surface), 3) << "no vertex 9 to set";

        // The second and third arguments choose what to clear. (0, 1) removes the triangles only,
        // and (1, 1) removes the vertices as well.
        call("ClearSurface", surface, 0, 1);
        EXPECT_EQ(call<int>("CountVertices", surface), 3);
        EXPECT_EQ(call<int>("CountTriangles", surface), 0);
        call("ClearSurface", surface, 1, 1);
        EXPECT_EQ(call<int>("CountVertices", surface), 0);
    });
}

TEST(MeshCommands, VertexColoursAreTruncatedBytes) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int surface = triangleSurface(call<int>("CreateMesh", 0));
        EXPECT_EQ(call<float>("VertexRed", surface, 0), 255.0f) << "white when made";
        EXPECT_EQ(call<float>("VertexAlpha", surface, 0), 1.0f);
        // Channels are cut to whole bytes between 0 and 255. 10.7 gives 10, 300 gives 255 and -4
        // gives 0. Alpha 0.5 becomes byte 127, read back as 127 / 255, about 0.498.
        call("VertexColor", surface, 0, 10.7f, 300.0f, -4.0f, 0.5f);
        EXPECT_EQ(call<float>("VertexRed", surface, 0), 10.0f);
        EXPECT_EQ(call<float>("VertexGreen", surface, 0), 255.0f);
        EXPECT_EQ(call<float>("VertexBlue", surface, 0), 0.0f);
        EXPECT_NEAR(call<float>("VertexAlpha", surface, 0), 0.498f, 0.0001f);
    });
}

// Each body is passed to expectCheckedOnlyWithADebugger with the error it should raise. The bodies
// check what they answer when no debugger stops them.
TEST(MeshCommands, ChecksRunOnlyWithADebugger) {
    const struct {
        const char* message;
        void (*body)();
    } cases[] = {
        {"Illegal number of segments",
         [] {
             open3DMode();
             call<int>("CreateSphere", 1, 0);
         }},
        {"Illegal number of segments",
         [] {
             open3DMode();
             call<int>("CreateCylinder", 101, 1, 0);
         }},
        {"Illegal number of segments",
         [] {
             open3DMode();
             call<int>("CreateCone", 2, 1, 0);
         }},
        {"Surface Index out of range",
         [] {
             open3DMode();
             EXPECT_EQ(call<int>("GetSurface", cube(), 0), 0);
         }},
        {"Vertex index out of range",
         [] {
             open3DMode();
             // The cube has 24 vertices, 0 to 23, so 24 is one past the last.
             EXPECT_EQ(call<float>("VertexX", firstSurface(cube()), 24), 0.0f);
         }},
        {"Texture coordinate set out of range",
         [] {
             open3DMode();
             // There are two coordinate sets, 0 and 1, so set 2 is out of range.
             EXPECT_EQ(call<float>("VertexU", firstSurface(cube()), 0, 2), 0.0f);
         }},
        {"Entity is not a mesh",
         [] {
             open3DMode();
             const int pivot = call<int>("CreatePivot", 0);
             call<int>("CreateSphere", 8, pivot);
             EXPECT_NE(call<int>("CountSurfaces", call<int>("CreateCube", pivot)), 0);
             // Meshes made under a pivot parent are fine; only asking a mesh command of the pivot
             // itself is refused. The call is made only under a debugger.
             if (debugFlag()) call<float>("MeshWidth", pivot);
         }},
        {"A mesh cannot be added to itself",
         [] {
             open3DMode();
             const int mesh = cube();
             call("AddMesh", mesh, mesh);
             // Adding a mesh to itself leaves the cube's 24 vertices as they were.
             EXPECT_EQ(call<int>("CountVertices", firstSurface(mesh)), 24);
         }},
        {"Brush does not exist",
         [] {
             open3DMode();
             const int mesh = cube();
             const int brush = call<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
             call("FreeBrush", brush);
             // Without a debugger the handle would be trusted.
             if (debugFlag()) call("PaintMesh", mesh, brush);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        expectCheckedOnlyWithADebugger(c.body, c.message);
    }
}

// A sphere of 8 segments has 151 vertices in its first surface. A cylinder or cone that is solid,
// given any nonzero value, has two surfaces, while an open cylinder has one. The cube spans -1 to
// 1, so its width is 2.
TEST(MeshCommands, PrimitivesAreMeshesUnderTheirParent) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int parent = call<int>("CreatePivot", 0);
        const int sphere = call<int>("CreateSphere", 8, parent);
        EXPECT_EQ(call<int>("GetParent", sphere), parent);
        EXPECT_EQ(call<int>("CountVertices", firstSurface(sphere)), 151);
        EXPECT_EQ(call<int>("CountSurfaces", call<int>("CreateCylinder", 8, 1, 0)), 2);
        EXPECT_EQ(call<int>("CountSurfaces", call<int>("CreateCylinder", 8, 0, 0)), 1);
        EXPECT_EQ(call<int>("CountSurfaces", call<int>("CreateCone", 3, 7, 0)), 2)
            << "solid when not 0";
        EXPECT_EQ(call<float>("MeshWidth", cube()), 2.0f);
    });
}

// CopyMesh makes new surfaces, so a vertex added to the copy leaves the original at 3. CopyEntity
// shares the original's surface handle, so its vertex shows in the original. The shared surface
// outlives the freed original.
TEST(MeshCommands, CopyMeshOwnsItsGeometryWhileCopyEntitySharesIt) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int original = call<int>("CreateMesh", 0);
        const int surface = triangleSurface(original);
        const int copy = call<int>("CopyMesh", original, 0);
        call<int>("AddVertex", firstSurface(copy), 5.0f, 5.0f, 5.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(call<int>("CountVertices", surface), 3);

        const int shared = call<int>("CopyEntity", original, 0);
        EXPECT_EQ(firstSurface(shared), surface);
        call<int>("AddVertex", firstSurface(shared), 5.0f, 5.0f, 5.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(call<int>("CountVertices", surface), 4);
        call("FreeEntity", original);
        EXPECT_EQ(call<int>("CountVertices", firstSurface(shared)), 4);
    });
}

TEST(MeshCommands, CopyMeshMergesSurfacesPaintedAlike) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int mesh = call<int>("CreateMesh", 0);
        const int brush = call<int>("CreateBrush", 255.0f, 0.0f, 0.0f);
        const int first = call<int>("CreateSurface", mesh, brush);
        const int second = call<int>("CreateSurface", mesh, brush);
        for (int surface : {first, second}) {
            for (int v = 0; v < 3; ++v)
                call<int>("AddVertex", surface, float(v), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
            call<int>("AddTriangle", surface, 0, 1, 2);
        }
        // FindSurface answers the first surface painted with the brush.
        EXPECT_EQ(call<int>("FindSurface", mesh, brush), first);
        // The copy merges the two same-brush surfaces into one of 6 vertices. The second
        // triangle's indices are shifted by the 3 vertices before it, so 0..2 becomes 3..5.
        const int copy = call<int>("CopyMesh", mesh, 0);
        EXPECT_EQ(call<int>("CountSurfaces", copy), 1);
        const int merged = firstSurface(copy);
        EXPECT_EQ(call<int>("CountVertices", merged), 6);
        EXPECT_EQ(call<int>("TriangleVertex", merged, 1, 0), 3);
        EXPECT_EQ(call<int>("TriangleVertex", merged, 1, 2), 5);
        EXPECT_EQ(call<int>("FindSurface", copy, call<int>("CreateBrush", 0.0f, 0.0f, 0.0f)), 0);
    });
}

TEST(MeshCommands, TransformsAndFitting) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int mesh = call<int>("CreateMesh", 0);
        // An empty mesh has no extent, so width and depth answer -20000000.
        EXPECT_EQ(call<float>("MeshWidth", mesh), -20000000.0f);
        EXPECT_EQ(call<float>("MeshDepth", mesh), -20000000.0f);

        const int box = cube();
        // With uniform set, the 2 x 2 x 2 cube is scaled by the smallest of 2/2, 4/2 and 8/2,
        // which is 1, then centred in the box. Vertex 0 (-1, 1, -1) moves by (1, 2, 4) to (0, 3,
        // 3).
        call("FitMesh", box, 0.0f, 0.0f, 0.0f, 2.0f, 4.0f, 8.0f, 1);
        const int surface = firstSurface(box);
        EXPECT_EQ(call<float>("MeshHeight", box), 2.0f) << "the smallest scale, 1";
        EXPECT_TRUE(near({call<float>("VertexX", surface, 0), call<float>("VertexY", surface, 0),
                          call<float>("VertexZ", surface, 0)},
                         {0, 3, 3}))
            << "centred at (1, 2, 4)";
        // Without uniform, each axis is fitted alone. A height of -4 still gives height 4.
        call("FitMesh", box, 0.0f, 0.0f, 0.0f, 2.0f, -4.0f, 8.0f, 0);
        EXPECT_NEAR(call<float>("MeshHeight", box), 4.0f, 1e-5f);
        EXPECT_NEAR(call<float>("MeshDepth", box), 8.0f, 1e-5f);

        const int other = cube();
        // Scaling x by 2 makes the cube 4 wide. The 90-degree yaw turns that width into depth,
        // leaving width 2.
        call("ScaleMesh", other, 2.0f, 1.0f, 1.0f);
        call("PositionMesh", other, 1.0f, 0.0f, 0.0f);
        call("RotateMesh", other, 0.0f, 90.0f, 0.0f);
        EXPECT_NEAR(call<float>("MeshWidth", other), 2.0f, 1e-5f);
        EXPECT_NEAR(call<float>("MeshDepth", other), 4.0f, 1e-5f);
        // Vertex 0 (-1, 1, -1): scaled (-2, 1, -1), moved (-1, 1, -1), yawed 90 degrees
        // (x goes to z, z to -x).
        const int s = firstSurface(other);
        EXPECT_TRUE(near({call<float>("VertexX", s, 0), call<float>("VertexY", s, 0),
                          call<float>("VertexZ", s, 0)},
                         {1, 1, -1}, 1e-5f));
        call("FlipMesh", other);
        // FlipMesh reverses each triangle's order, so triangle 0's second vertex is now 2.
        EXPECT_EQ(call<int>("TriangleVertex", s, 0, 1), 2);
        EXPECT_NEAR(call<float>("VertexNX", s, 0), -2.0f, 1e-5f)
            << "(0, 0, -1) scaled by the cofactor to length 2, yawed to +x, flipped";
    });
}

// Reads one vertex's position as a Vector, for near comparisons and failure messages.
Vector vertexAt(int surface, int index) {
    return {call<float>("VertexX", surface, index), call<float>("VertexY", surface, index),
            call<float>("VertexZ", surface, index)};
}

// A mesh flat on an axis has no extent there to scale: it is centred on that axis and the
// other axes are fitted as usual (uniformly by the smallest of their scales).
TEST(MeshCommands, FitMeshCentresAnAxisWithoutExtent) {
    struct Case {
        int uniform;
        Vector first, second, third; // the triangle's (0,0,0), (0,1,0), (1,0,0) fitted
    };
    // The triangle has no z extent, so z goes to the box's centre, 8 / 2 = 4. With uniform 0, x
    // scales by 2 and y by 4. With uniform 1, both scale by 2 and y spans 2 centred in 4, so y
    // runs from 1 to 3.
    const Case cases[] = {
        {0, {0, 0, 4}, {0, 4, 4}, {2, 0, 4}},
        {1, {0, 1, 4}, {0, 3, 4}, {2, 1, 4}},
    };
    withAndWithoutDebugger([&](bool) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.uniform);
            open3DMode();
            const int mesh = call<int>("CreateMesh", 0);
            const int surface = triangleSurface(mesh);
            call("FitMesh", mesh, 0.0f, 0.0f, 0.0f, 2.0f, 4.0f, 8.0f, c.uniform);
            EXPECT_TRUE(near(vertexAt(surface, 0), c.first)) << vertexAt(surface, 0);
            EXPECT_TRUE(near(vertexAt(surface, 1), c.second)) << vertexAt(surface, 1);
            EXPECT_TRUE(near(vertexAt(surface, 2), c.third)) << vertexAt(surface, 2);

            // A single vertex has no extent on any axis, so it goes to the box's centre, (1, 2,
            // 4).
            const int point = call<int>("CreateMesh", 0);
            const int single = call<int>("CreateSurface", point, 0);
            call<int>("AddVertex", single, 5.0f, 6.0f, 7.0f, 0.0f, 0.0f, 1.0f);
            call("FitMesh", point, 0.0f, 0.0f, 0.0f, 2.0f, 4.0f, 8.0f, c.uniform);
            EXPECT_TRUE(near(vertexAt(single, 0), {1, 2, 4})) << vertexAt(single, 0);
        }
    });
}

TEST(MeshCommands, LightAddsToVertexColours) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int mesh = call<int>("CreateMesh", 0);
        const int surface = triangleSurface(mesh);
        call("VertexColor", surface, 0, 0.0f, 0.0f, 0.0f, 1.0f);
        call("VertexColor", surface, 1, 255.0f, 255.0f, 255.0f, 0.5f);
        // Light adds to the colours and is kept to 255. Vertex 0 goes from 0 to 255 red and keeps
        // green 0. Vertex 1 stays 255, and its alpha becomes 1.
        call("LightMesh", mesh, 255.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(call<float>("VertexRed", surface, 0), 255.0f);
        EXPECT_EQ(call<float>("VertexGreen", surface, 0), 0.0f);
        EXPECT_EQ(call<float>("VertexBlue", surface, 1), 255.0f);
        EXPECT_EQ(call<float>("VertexAlpha", surface, 1), 1.0f) << "alpha becomes 255";

        call("VertexColor", surface, 0, 0.0f, 0.0f, 0.0f, 0.5f);
        for (int v = 0; v < 3; ++v) call("VertexNormal", surface, v, 0.0f, 0.0f, -1.0f);
        // The light sits at z 5 while every normal points along -z. No green is added, and vertex
        // 0 keeps its alpha of about 0.498.
        call("LightMesh", mesh, 0.0f, 255.0f, 0.0f, 10.0f, 0.0f, 0.0f, 5.0f);
        EXPECT_EQ(call<float>("VertexGreen", surface, 0), 0.0f) << "behind every face";
        EXPECT_NEAR(call<float>("VertexAlpha", surface, 0), 0.498f, 0.0001f);
    });
}

TEST(MeshCommands, MeshesIntersectWhereTheWorldPutsThem) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int a = cube(), b = cube();
        // Each cube spans 2. At x 1.5 they overlap by 0.5, and at 2.5 a gap of 0.5 parts them.
        call("PositionEntity", b, 1.5f, 0.0f, 0.0f, 0);
        EXPECT_EQ(call<int>("MeshesIntersect", a, b), 1);
        EXPECT_EQ(call<int>("MeshesIntersect", b, a), 1);
        call("PositionEntity", b, 2.5f, 0.0f, 0.0f, 0);
        EXPECT_EQ(call<int>("MeshesIntersect", a, b), 0);
        // Moving a's geometry by 1 makes it span 0 to 2, which overlaps b at 1.5 to 3.5 again.
        call("PositionMesh", a, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(call<int>("MeshesIntersect", a, b), 1) << "the collider follows the geometry";
    });
}

// Turned by an infinite angle, every vertex of a mesh is not a number: it crosses
// nothing, and the test compares no triangles to say so.
TEST(MeshCommands, MeshesIntersectComparesNothingOfAMeshTurnedByAnInfiniteAngle) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int lost = call<int>("CreateSphere", 8, 0);
        const int sphere = call<int>("CreateSphere", 8, 0);
        call("PositionEntity", sphere, 0.5f, 0.0f, 0.0f, 0);
        // Before the turn, the two spheres overlap.
        EXPECT_EQ(call<int>("MeshesIntersect", lost, sphere), 1);
        call("RotateMesh", lost, std::numeric_limits<float>::infinity(), 0.0f, 0.0f);
        // The counter is cleared so that only the three tests below are counted. Zero shows that
        // no triangle pairs were reached for the lost mesh, even against itself.
        clearLeafPairsCompared();
        EXPECT_EQ(call<int>("MeshesIntersect", lost, lost), 0);
        EXPECT_EQ(call<int>("MeshesIntersect", lost, sphere), 0);
        EXPECT_EQ(call<int>("MeshesIntersect", sphere, lost), 0);
        EXPECT_EQ(leafPairsCompared(), 0u);
    });
}

TEST(MeshCommands, BrushesOfSurfacesAreNewHandles) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int mesh = cube();
        const int red = call<int>("CreateBrush", 255.0f, 0.0f, 0.0f);
        call("PaintMesh", mesh, red);
        const int surface = firstSurface(mesh);
        EXPECT_EQ(call<int>("FindSurface", mesh, red), surface);
        // Each GetSurfaceBrush call makes a new handle, distinct from the brush that painted it.
        // The handle still has the same material, so FindSurface finds the surface by it. Both
        // handles are freed, since each is a brush of its own.
        const int first = call<int>("GetSurfaceBrush", surface);
        const int second = call<int>("GetSurfaceBrush", surface);
        EXPECT_NE(first, second);
        EXPECT_NE(first, red);
        EXPECT_EQ(call<int>("FindSurface", mesh, first), surface) << "the same material";
        call("FreeBrush", first);
        call("FreeBrush", second);
        call("PaintSurface", surface, call<int>("CreateBrush", 0.0f, 0.0f, 255.0f));
        // Repainting with blue leaves no surface of the red material.
        EXPECT_EQ(call<int>("FindSurface", mesh, red), 0);
    });
}

TEST(MeshCommands, SurfacesUploadWholeIntoDeviceMeshesThatGrowWithHeadroom) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int surfaceHandle = call<int>("CreateSurface", call<int>("CreateMesh", 0), 0);
        Surface* surface = surfaceAt(surfaceHandle);
        // A surface with no vertices has no device mesh yet.
        EXPECT_EQ(surface->getMesh(gx_graphics), nullptr) << "empty: no device mesh";

        for (int v = 0; v < 10; ++v) {
            call<int>("AddVertex", surfaceHandle, float(v), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
            call<int>("AddTriangle", surfaceHandle, v, v, v);
        }
        gxMesh* first = surface->getMesh(gx_graphics);
        ASSERT_NE(first, nullptr);
        // The first upload sizes the device mesh exactly to the 10 vertices, with no headroom.
        EXPECT_EQ(first->getMaxVerts(), 10);
        EXPECT_EQ(surface->getMesh(gx_graphics), first) << "unchanged: kept";
        for (int v = 10; v < 20; ++v) {
            call<int>("AddVertex", surfaceHandle, float(v), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
            call<int>("AddTriangle", surfaceHandle, v, v, v);
        }
        // Triangle 20 names vertex 20, which the surface of 20 vertices (0 to 19) does not have.
        call<int>("AddTriangle", surfaceHandle, 0, 1, 20);
        call("VertexColor", surfaceHandle, 19, 1.0f, 2.0f, 3.0f, 1.0f);
        gxMesh* grown = surface->getMesh(gx_graphics);
        ASSERT_NE(grown, nullptr);
        // Growing adds half of the previous capacity: 20 vertices needed + 10 / 2 gives 25, and 21
        // triangles + 10 / 2 gives 26.
        EXPECT_EQ(grown->getMaxVerts(), 25) << "20 + 10 / 2";
        EXPECT_EQ(grown->getMaxTris(), 26) << "21 + 10 / 2";
        DeviceVertex* uploaded = grown->lock(false);
        EXPECT_EQ(std::memcmp(&uploaded[19], &surface->vertex(19), sizeof(DeviceVertex)), 0);
        // Colour (1, 2, 3) with alpha 1 is uploaded as ARGB bytes 0xff, 0x01, 0x02, 0x03.
        EXPECT_EQ(uploaded[19].diffuse, 0xff010203u);
        grown->unlock();
        const uint16_t* indices = grown->getIndices();
        EXPECT_EQ(indices[19 * 3 + 2], 19);
        EXPECT_EQ(indices[20 * 3 + 0], 0) << "a vertex the surface lacks is not named";
        EXPECT_EQ(indices[20 * 3 + 2], 0);

        // A normal change keeps the same device mesh but rewrites its vertices.
        call("VertexNormal", surfaceHandle, 3, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(surface->getMesh(gx_graphics), grown);
        EXPECT_EQ(grown->lock(false)[3].nz, 1.0f) << "rewritten after a normal change";
        grown->unlock();
    });
}

// A recording 3D mode whose surfaces upload into meshes in memory, with a camera at the
// origin looking along +z.
void openViewed3DMode() {
    open3DModeWithMeshes();
    call<int>("CreateCamera", 0);
}

// The draws of one RenderWorld.
std::vector<std::string> drawsOfOneFrame() {
    // The first take discards what was recorded before, so only this render's lines are read.
    // rfind at 0 keeps the lines that begin with "draw ".
    RecordingDevice* device = static_cast<RecordingDevice*>(currentScene->getDevice());
    device->take();
    call("RenderWorld", 1.0f);
    std::vector<std::string> draws;
    for (const std::string& line : device->take())
        if (line.rfind("draw ", 0) == 0) draws.push_back(line);
    return draws;
}

// The cube is 24 vertices and 12 triangles, so a draw is "draw 0 24 36". A cube at x 11 and z 10
// still reaches into the view and is drawn. Any culled cube must also leave its surface without
// upload capacity.
TEST(MeshCommands, AMeshOutsideTheViewQueuesNothingAndUploadsNothing) {
    const struct {
        const char* name;
        float x, y, z;
        bool drawn;
    } cases[] = {
        {"ahead", 0, 0, 10, true},
        {"behind", 0, 0, -10, false},
        {"far to the side", 100, 0, 10, false},
        {"beyond the far plane", 0, 0, 2000, false},
        {"crossing the edge of the view", 11, 0, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withAndWithoutDebugger([&](bool) {
            openViewed3DMode();
            const int mesh = cube();
            call("PositionEntity", mesh, c.x, c.y, c.z, 0);
            const std::vector<std::string> draws = drawsOfOneFrame();
            const Surface* surface = surfaceAt(firstSurface(mesh));
            if (c.drawn) {
                EXPECT_EQ(draws, std::vector<std::string>{"draw 0 24 36"});
                EXPECT_GE(surface->meshVertexCapacity(), 24);
            } else {
                EXPECT_TRUE(draws.empty());
                EXPECT_EQ(surface->meshVertexCapacity(), 0) << "culled, yet uploaded";
            }
        });
    }
}

TEST(MeshCommands, EverySurfaceIsDrawnAfterSurfacesAreAddedAndInCopies) {
    withAndWithoutDebugger([](bool) {
        openViewed3DMode();
        // An empty mesh in view queues no draw.
        const int empty = call<int>("CreateMesh", 0);
        call("PositionEntity", empty, 0.0f, 0.0f, 10.0f, 0);
        const int mesh = cube();
        call("PositionEntity", mesh, 0.0f, 0.0f, 10.0f, 0);
        EXPECT_EQ(drawsOfOneFrame(), std::vector<std::string>{"draw 0 24 36"});

        // Queued in surface order, drawn last queued first.
        triangleSurface(mesh);
        EXPECT_EQ(drawsOfOneFrame(), (std::vector<std::string>{"draw 0 3 3", "draw 0 24 36"}));

        // The original is hidden and its copy, sharing its surfaces, is shown in its place. Both
        // surfaces are still drawn, in the same order.
        call("HideEntity", mesh);
        const int copy = call<int>("CopyEntity", mesh, 0);
        call("ShowEntity", copy);
        call("PositionEntity", copy, 0.0f, 0.0f, 10.0f, 0);
        EXPECT_EQ(drawsOfOneFrame(), (std::vector<std::string>{"draw 0 3 3", "draw 0 24 36"}));
    });
}

} // namespace
