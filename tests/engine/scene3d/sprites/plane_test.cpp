// Planes, made as a program makes them, tessellated for cameras on a 3D mode whose device
// records its calls.

#include "command_test_support.h"
#include "core/boundary/debug_flag.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"
#include "scene3d/sprites/plane.h"
#include "scene3d/world/command_frame.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Follows the handle through its entity to its model's plane. The tests pass only handles returned
// by CreatePlane or CopyEntity.
Plane* planeAt(int handle) { return entityAt(handle)->getModel()->getPlane(); }

// A camera at the point whose matrix takes its +z (its view) along the given axes.
RenderContext cameraAt(const Vector& eye, const Matrix& orientation) {
    RenderContext context;
    context.camera = Transform(orientation, eye);
    // Near plane at 1 and far plane at 100. The far rectangle reaches 100 to each side, which the
    // straight-down test below relies on.
    context.cameraFrustum = Frustum(1, 100, 2, 2);
    // Built from the camera transform, so it must come after the camera is set.
    context.worldFrustum = Frustum(context.cameraFrustum, context.camera);
    return context;
}
// Its third axis is (0, -1, 0), so the view runs down toward a plane at y = 0. lookingUp's third
// axis runs up along +y.
const Matrix lookingDown({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
const Matrix lookingUp({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
const Matrix lookingAhead;

// What one camera pass queues: the vertices of the batch ("draw" lines aside) and the
// device's draw calls.
struct Pass {
    // Only the recorded lines that begin with "draw ", kept in the order the device saw them.
    std::vector<std::string> draws;
    std::vector<Vector> vertices;
    // The index count of the single draw divided by three. It stays 0 when the pass made no draw
    // or more than one.
    int triangles = 0;
};

// Runs one camera pass of the plane by hand: beginRender, beginCamera, render, then a flush of the
// opaque queue. It then reads back what the recording device saw and what the plane's mesh holds.
Pass drawFor(int handle, const RenderContext& context) {
    Plane* plane = planeAt(handle);
    // A tween of 1 uses the entity's current placement. The sprite tests show that 0.5 lands
    // halfway.
    plane->beginRender(1);
    // Expected to succeed in every test here, even where nothing gets queued. Culling of a camera
    // below the plane, or of a plane behind the camera, therefore shows up only in the draws.
    EXPECT_TRUE(plane->beginCamera(context.camera.position));
    plane->render(context);
    auto* device = static_cast<RecordingDevice*>(currentScene->getDevice());
    // Discards the calls recorded so far, so that the take below holds only the flush's calls.
    device->take();
    plane->flushQueue(currentScene, Model::opaqueQueue);
    Pass pass;
    for (const std::string& call : device->take())
        if (call.rfind("draw ", 0) == 0) pass.draws.push_back(call);
    // With no draw, or with several, the vertices stay empty. Callers read that as nothing queued
    // or as a failed size check.
    if (pass.draws.size() != 1) return pass;
    int first, count, indices;
    // The line holds the first vertex, the vertex count and the index count. For example, "draw 0
    // 4 6" is one cell: 4 points, 6 indices and 2 triangles.
    std::sscanf(pass.draws[0].c_str(), "draw %d %d %d", &first, &count, &indices);
    // Copies the first count vertices of the plane's mesh between lock and unlock.
    const DeviceVertex* v = plane->getGxMesh()->lock(false);
    for (int i = 0; i < count; ++i) pass.vertices.push_back({v[i].x, v[i].y, v[i].z});
    plane->getGxMesh()->unlock();
    pass.triangles = indices / 3;
    return pass;
}

TEST(Planes, ACameraBelowThePlaneOrFacingAwayQueuesNothing) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int plane = call<int>("CreatePlane", 4, 0);
        // From 5 below, looking up, the camera faces the plane's underside, and nothing is queued.
        EXPECT_TRUE(drawFor(plane, cameraAt({0, -5, 0}, lookingUp)).draws.empty());
        EXPECT_TRUE(drawFor(plane, cameraAt({0, 0, 0}, lookingDown)).draws.empty())
            << "an eye within the plane";
        EXPECT_TRUE(drawFor(plane, cameraAt({0, 10, 0}, lookingUp)).draws.empty())
            << "the plane behind the camera";
        // A 180 degree roll about z turns the upper side downward, so the camera above, looking
        // down, sees the back.
        call("TurnEntity", plane, 0.0f, 0.0f, 180.0f, 0);
        EXPECT_TRUE(drawFor(plane, cameraAt({0, 10, 0}, lookingDown)).draws.empty())
            << "a plane turned over is seen from below only";
    });
}

TEST(Planes, LookingStraightDownShowsTheGroundUnderTheFarRectangle) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        // The far corners, 100 ahead and 100 aside, lie 90 below the plane: seen from 10
        // above they meet it 10 aside.
        const Pass one = drawFor(call<int>("CreatePlane", 1, 0), cameraAt({0, 10, 0}, lookingDown));
        // One segment gives one cell, drawn from vertex 0 as 4 points and 2 triangles.
        EXPECT_EQ(one.draws, std::vector<std::string>{"draw 0 4 6"});
        ASSERT_EQ(one.vertices.size(), 4u);
        for (const Vector& v : one.vertices) {
            EXPECT_NEAR(v.y, 0, 1e-5f);
            EXPECT_NEAR(std::fabs(v.x), 10, 1e-3f);
            EXPECT_NEAR(std::fabs(v.z), 10, 1e-3f);
        }

        // More segments than the first grid held (17 points a side) each give a cell.
        const int plane = call<int>("CreatePlane", 20, 0);
        const Pass twenty = drawFor(plane, cameraAt({0, 10, 0}, lookingDown));
        // Looking straight down, no cell is cut, so each of the 400 cells gives 4 points and 2
        // triangles: 1600 vertices and 800 triangles.
        EXPECT_EQ(twenty.vertices.size(), 20u * 20u * 4u);
        EXPECT_EQ(twenty.triangles, 20 * 20 * 2);
        call("PositionEntity", plane, 0.0f, 5.0f, 0.0f, 0);
        const Pass raised = drawFor(plane, cameraAt({0, 10, 0}, lookingDown));
        ASSERT_FALSE(raised.vertices.empty());
        // With the plane at y = 5, the eye is 5 above it instead of 10. The patch therefore
        // reaches 5 aside, and the first point reads x = -5 rather than -10.
        EXPECT_NEAR(raised.vertices[0].x, -5, 1e-3f) << "in the plane's own space, half as far";
    });
}

// The point counts of the cells a pass drew: each cell is a fan of triangles that all
// start at the cell's first point.
std::vector<int> cellSizes(int handle, const Pass& pass) {
    // Reads the plane's current index buffer, so it describes only the pass that ran just before
    // it.
    const uint16_t* indices = planeAt(handle)->getGxMesh()->getIndices();
    std::vector<int> sizes;
    int first = -1;
    for (int triangle = 0; triangle < pass.triangles; ++triangle) {
        // A new fan starts whenever a triangle's first index changes. No index equals -1, so the
        // first triangle always opens a cell.
        if (indices[3 * triangle] != first) {
            first = indices[3 * triangle];
            // A fan of n triangles has n + 2 points: each cell starts at 2 and adds one per
            // triangle, so two triangles give 4.
            sizes.push_back(2);
        }
        ++sizes.back();
    }
    return sizes;
}

TEST(Planes, TheHorizonCutsTheCellsItCrosses) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int plane = call<int>("CreatePlane", 4, 0);
        // Looking ahead, rolled so that the horizon runs across the cells' corners.
        const float c = std::cos(20 * degrees), s = std::sin(20 * degrees);
        const Pass pass =
            drawFor(plane, cameraAt({0, 10, 0}, Matrix({c, s, 0}, {-s, c, 0}, {0, 0, 1})));
        ASSERT_EQ(pass.draws.size(), 1u);
        const std::vector<int> sizes = cellSizes(plane, pass);
        // A 4 segment plane has 16 cells, so fewer sizes means some cells were dropped.
        EXPECT_LT(sizes.size(), 16u) << "cells wholly above the horizon give nothing";
        int points = 0;
        for (const int size : sizes) points += size;
        EXPECT_EQ(points, static_cast<int>(pass.vertices.size()));
        // A cut cell keeps at least a triangle (3 points), and a cut that takes off one corner
        // leaves a pentagon (5). Whole cells give 4.
        EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 3);
        EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 5);
        for (const Vector& v : pass.vertices) {
            EXPECT_NEAR(v.y, 0, 1e-3f);
            // All kept points lie on y = 0 and on the camera's side of z = 0. The plane is
            // unmoved, so its own space is world space here.
            EXPECT_GE(v.z, 0);
        }
    });
}

TEST(Planes, SegmentCountsAreCheckedWithADebuggerAndKeptToWhatTheMeshCanIndex) {
    // 20 segments pass the debugger check in the test above, while 21, 0 and -3 do not.
    for (const int segments : {0, 21, -3}) {
        SCOPED_TRACE(segments);
        const BodyRun checked = runBody(
            [&] {
                open3DModeWithMeshes();
                call<int>("CreatePlane", segments, 0);
            },
            true);
        EXPECT_EQ(checked.errors, std::vector<std::string>{"error Illegal number of segments"});
    }
    const BodyRun unchecked = runBody(
        [] {
            open3DModeWithMeshes();
            for (const int segments : {0, -3, 500, 100000}) {
                const int plane = call<int>("CreatePlane", segments, 0);
                const int held = planeAt(plane)->getSegments();
                // Without a debugger, counts below 1 become 1 and large counts become
                // Plane::maxSegments, with no error raised.
                EXPECT_EQ(held, segments < 1 ? 1 : Plane::maxSegments);
                // 65536 is the most vertices a 16-bit index can address, matching the uint16_t
                // indices read in cellSizes.
                EXPECT_LE(planeAt(plane)->getGxMesh()->getMaxVerts(), 65536);
                // Every held cell is still drawn whole looking straight down, as 4 points each.
                EXPECT_EQ(drawFor(plane, cameraAt({0, 10, 0}, lookingDown)).vertices.size(),
                          4u * held * held);
                call("FreeEntity", plane);
            }
        },
        false);
    EXPECT_TRUE(unchecked.ended);
    EXPECT_TRUE(unchecked.errors.empty());
}

TEST(Planes, CopiesShareTheMesh) {
    withAndWithoutDebugger([](bool) {
        open3DModeWithMeshes();
        const int plane = call<int>("CreatePlane", 3, 0);
        const int copy = call<int>("CopyEntity", plane, 0);
        ASSERT_NE(planeAt(copy), nullptr);
        EXPECT_EQ(planeAt(copy)->getGxMesh(), planeAt(plane)->getGxMesh());
        EXPECT_EQ(planeAt(copy)->getSegments(), 3);
        // Freeing the original leaves the shared mesh drawable by the copy: 3 by 3 cells of 4
        // points give 36.
        call("FreeEntity", plane);
        EXPECT_EQ(drawFor(copy, cameraAt({0, 10, 0}, lookingDown)).vertices.size(), 36u);
    });
}

// A sphere of radius 1 swept from one height to another over a plane at y = 0, upright or
// turned over.
TEST(Planes, APlaneStopsASphereFromItsUpperSideOnly) {
    // roll 180 turns the plane into a ceiling. from and to are the ball's heights before and after
    // its move. endY, hit and normalY are the expected outcome.
    struct Case {
        const char* name;
        float roll; // degrees about z
        float from, to;
        bool hit;
        float endY;
        float normalY;
    };
    const Case cases[] = {
        {"falling onto it", 0, 5, -5, true, 1, 1},
        {"rising through it", 0, -5, 5, false, 5, 0},
        {"rising into a ceiling", 180, -5, 5, true, -1, -1},
        {"falling through a ceiling", 180, 5, -5, false, -5, 0},
    };
    withAndWithoutDebugger([&](bool) {
        open3DModeWithMeshes();
        // Pairs type 1 with type 2, the types that the ball and the plane receive below.
        call("Collisions", 1, 2, 2, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const int plane = call<int>("CreatePlane", 1, 0);
            call("TurnEntity", plane, 0.0f, 0.0f, c.roll, 0);
            call("EntityType", plane, 2, 0);
            const int ball = call<int>("CreatePivot", 0);
            call("PositionEntity", ball, 3.0f, c.from, 0.0f, 0);
            call("EntityRadius", ball, 1.0f, 0.0f);
            call("EntityType", ball, 1, 0);
            // This second placement is the move that UpdateWorld sweeps against the plane.
            call("PositionEntity", ball, 3.0f, c.to, 0.0f, 0);
            call("UpdateWorld", 1.0f);
            // Stopped on the upper side, the centre rests one radius above y = 0. Under a ceiling,
            // it rests one radius below.
            EXPECT_NEAR(call<float>("EntityY", ball, 1), c.endY, 0.01f);
            EXPECT_EQ(call<int>("CountCollisions", ball), c.hit ? 1 : 0);
            if (c.hit) {
                EXPECT_EQ(call<int>("CollisionEntity", ball, 1), plane);
                EXPECT_NEAR(call<float>("CollisionNY", ball, 1), c.normalY, 1e-5f);
                // The contact point lies on the plane itself, at y = 0.
                EXPECT_NEAR(call<float>("CollisionY", ball, 1), 0, 1e-4f);
            }
            call("FreeEntity", ball);
            call("FreeEntity", plane);
        }
    });
}

} // namespace
