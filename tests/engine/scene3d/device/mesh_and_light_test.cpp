// Vertex-buffer meshes, lights, and the graphics object's scene and meshes.

#include "media/canvas/canvas_flags.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/scene_device_hooks.h"
#include "media/window/gx_runtime.h"
#include "recording_debugger.h"
#include "recording_device.h"
#include "scene3d/device/device.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Type numbers 2 and 3 pick point and spot lights. The number 1 and every other number tried here,
// 0 and 4 included, fall back to directional. Each light is made with no scene because only its
// record is read.
TEST(gxLightTest, TheTypeNumberPicksTheKind) {
    const struct {
        int type;
        LightType kind;
    } cases[] = {{0, lightDirectional},
                 {1, lightDirectional},
                 {2, lightPoint},
                 {3, lightSpot},
                 {4, lightDirectional}};
    for (const auto& c : cases) EXPECT_EQ(gxLight(nullptr, c.type).record().type, c.kind) << c.type;
}

// A new point light is white in diffuse with alpha 1, has no ambient and a specular alpha of 0,
// faces +z, and has an outer cone phi of pi/2. Its range is sqrt(FLT_MAX), so no distance cuts it
// off, and its linear fade attenuation1 starts at 0.001.
TEST(gxLightTest, ALightFadesWithItsRangeAndIsNeverCutOff) {
    gxLight light(nullptr, 2);
    const DeviceLight& record = light.record();
    EXPECT_EQ(record.diffuse.r, 1);
    EXPECT_EQ(record.diffuse.a, 1);
    EXPECT_EQ(record.specular.a, 0);
    EXPECT_EQ(record.ambient.r, 0);
    EXPECT_EQ(record.direction.z, 1);
    EXPECT_FLOAT_EQ(record.range, std::sqrt(FLT_MAX));
    EXPECT_FLOAT_EQ(record.attenuation1, 0.001f);
    EXPECT_FLOAT_EQ(record.phi, 3.14159265f / 2);

    // setRange changes only the linear fade, as 1/range: 100 gives 0.01. The range field keeps its
    // default, so the light is still never cut off.
    light.setRange(100);
    EXPECT_FLOAT_EQ(record.attenuation1, 0.01f);
    EXPECT_FLOAT_EQ(record.range, std::sqrt(FLT_MAX));

    // Position, direction and cone angles go into the record as given. Theta and phi are not
    // converted.
    const float position[3] = {1, 2, 3}, direction[3] = {0, -1, 0};
    light.setPosition(position);
    light.setDirection(direction);
    light.setConeAngles(0.25f, 0.75f);
    EXPECT_EQ(record.position.y, 2);
    EXPECT_EQ(record.direction.y, -1);
    EXPECT_EQ(record.theta, 0.25f);
    EXPECT_EQ(record.phi, 0.75f);
}

// The mesh holds 8 vertices and 4 triangles, so it has 12 16-bit indices.
TEST(gxMeshTest, LocksGiveTheVerticesAndDrawingUnlocks) {
    RecordingDevice device;
    gxMesh mesh(&device, 8, 4);
    DeviceVertex* vertices = mesh.lock(true);
    ASSERT_NE(vertices, nullptr);
    // A second lock while the mesh is locked hands back the same array, whatever its flag.
    EXPECT_EQ(mesh.lock(false), vertices) << "locking again changes nothing";
    const float position[3] = {1, 2, 3}, normal[3] = {0, 1, 0};
    // The last of the four scalars lands in v1. The vertex colour does not come from them and
    // stays opaque white.
    mesh.setVertex(5, position, normal, 0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(vertices[5].y, 2);
    EXPECT_EQ(vertices[5].ny, 1);
    EXPECT_EQ(vertices[5].diffuse, 0xFFFFFFFFu) << "opaque white";
    EXPECT_EQ(vertices[5].v1, 1);
    // Triangle n writes its three indices at 3n. Triangle 1 fills indices 3..5 and triangle 2
    // fills 6..8, so index 8 holds 65535, the largest 16-bit value.
    mesh.setTriangle(1, 0, 1, 2);
    mesh.setTriangle(2, 3, 4, 65535);
    EXPECT_EQ(mesh.getIndices()[3], 0);
    EXPECT_EQ(mesh.getIndices()[8], 65535);

    // firstVert 2, vertCount 6, firstTri 1 and triCount 2 give one draw of 2×3 = 6 indices read
    // from index 1×3 = 3. The whole vertex array is passed with first vertex 2, and drawing leaves
    // the mesh unlocked.
    mesh.render(2, 6, 1, 2);
    EXPECT_EQ(mesh.getLockedVerts(), nullptr);
    EXPECT_EQ(device.take(), std::vector<std::string>{"draw 2 6 6"});
    EXPECT_EQ(device.lastVertices, vertices);
    EXPECT_EQ(device.lastIndices, mesh.getIndices() + 3);

    const struct {
        int firstVert, vertCount, firstTri, triCount;
    } outside[] = {{-1, 2, 0, 1}, {4, 5, 0, 1}, {0, 8, 3, 2}, {0, 8, -1, 1}, {0, -1, 0, 1}};
    for (const auto& r : outside) mesh.render(r.firstVert, r.vertCount, r.firstTri, r.triCount);
    EXPECT_TRUE(device.take().empty()) << "ranges outside the mesh draw nothing";
}

// Both scenes draw to one 4x4 canvas and belong to no graphics object.
TEST(gxSceneLights, LightsBelongToTheirScene) {
    auto target = std::make_unique<gxCanvas>(
        nullptr, PixelSurface::create({4, 4, surface_formats::x8r8g8b8, 0}), 0);
    gxScene scene(nullptr, target.get(), std::make_unique<RecordingDevice>());
    gxScene other(nullptr, target.get(), std::make_unique<RecordingDevice>());
    gxLight* light = scene.createLight(3);
    EXPECT_EQ(light->getScene(), &scene);
    EXPECT_EQ(light->record().type, lightSpot);
    // freeLight on a scene that did not create the light does nothing. Only the owning scene frees
    // it.
    other.freeLight(light);
    EXPECT_EQ(light->getScene(), &scene) << "another scene's light is left alone";
    scene.freeLight(light);
}

// Scenes with recording devices, made through the graphics object's hooks.
struct RecordingScenes {
    // Count calls to the destroy hooks so tests can tell when scenes and meshes are deleted
    // through them. SetUp zeroes them for each test.
    static inline int scenesDestroyed = 0;
    static inline int meshesDestroyed = 0;

    // Before the scene exists, the graphics object is told the formats, the 24 depth bits and the
    // empty texture caps the device offers. The scene then draws to the back canvas.
    static gxScene* create(gxGraphics* graphics) {
        namespace f = surface_formats;
        graphics->useDeviceFormats({f::r5g6b5, f::a4r4g4b4, f::x8r8g8b8, f::a8r8g8b8}, 24,
                                   TextureCaps{});
        return new gxScene(graphics, graphics->getBackCanvas(),
                           std::make_unique<RecordingDevice>());
    }
    static void destroy(gxScene* scene) {
        ++scenesDestroyed;
        delete scene;
    }
    // Every mesh draws through its scene's device.
    static gxMesh* createMesh(gxScene* scene, int maxVerts, int maxTris) {
        return new gxMesh(scene->getDevice(), maxVerts, maxTris);
    }
    static void destroyMesh(gxMesh* mesh) {
        ++meshesDestroyed;
        delete mesh;
    }
    // The hooks go in the order the SceneDeviceHooks initializer takes them: create, destroy,
    // createMesh, destroyMesh.
    static SceneDeviceHooks hooks() { return {create, destroy, createMesh, destroyMesh}; }
};

// Each test gets its own runtime, with a recording debugger, and a 64x48 windowed 3D graphics
// object.
class GraphicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = gxRuntime::openRuntime(nullptr, "", &debugger);
        ASSERT_NE(runtime, nullptr);
        graphics = openGraphics(runtime, 64, 48, 0, 0, graphicsWindowed | graphics3D);
        ASSERT_NE(graphics, nullptr);
        RecordingScenes::scenesDestroyed = RecordingScenes::meshesDestroyed = 0;
    }
    void TearDown() override {
        runtime->closeGraphics(graphics);
        gxRuntime::closeRuntime(runtime);
        // Setting the hooks back to empty keeps one test's hooks out of the next. With empty
        // hooks, createScene and createMesh give null.
        sceneDeviceHooks = SceneDeviceHooks{};
    }

    RecordingDebugger debugger;
    gxRuntime* runtime = nullptr;
    gxGraphics* graphics = nullptr;
};

TEST_F(GraphicsScene, WithoutADeviceThereIsNoSceneAndNoMesh) {
    EXPECT_EQ(graphics->createScene(), nullptr);
    EXPECT_EQ(graphics->createMesh(4, 2, 0), nullptr);
}

TEST_F(GraphicsScene, OneSceneAtATimeAndItsMeshesGoWithIt) {
    sceneDeviceHooks = RecordingScenes::hooks();
    EXPECT_EQ(graphics->createMesh(4, 2, 0), nullptr) << "no scene yet";
    gxScene* scene = graphics->createScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(graphics->getScene(), scene);
    // A second createScene fails while a scene exists and leaves the first in place.
    EXPECT_EQ(graphics->createScene(), nullptr) << "a scene exists";
    EXPECT_EQ(graphics->getScene(), scene);

    gxMesh* kept = graphics->createMesh(4, 2, 0);
    gxMesh* freed = graphics->createMesh(4, 2, 0);
    ASSERT_NE(kept, nullptr);
    // A mesh with zero vertices is refused.
    EXPECT_EQ(graphics->createMesh(0, 2, 0), nullptr) << "no room for a vertex";
    graphics->freeMesh(freed);
    EXPECT_EQ(RecordingScenes::meshesDestroyed, 1);
    // Freeing the same mesh twice reaches the destroy hook only once.
    graphics->freeMesh(freed);
    EXPECT_EQ(RecordingScenes::meshesDestroyed, 1) << "a mesh that is gone is left alone";

    graphics->freeScene(nullptr);
    EXPECT_EQ(RecordingScenes::scenesDestroyed, 0);
    graphics->freeScene(scene);
    EXPECT_EQ(RecordingScenes::scenesDestroyed, 1);
    // Freeing the scene also frees its remaining mesh through the hook, so both meshes are now
    // counted.
    EXPECT_EQ(RecordingScenes::meshesDestroyed, 2) << "the kept mesh went with the scene";
    EXPECT_EQ(graphics->getScene(), nullptr);

    ASSERT_NE(graphics->createScene(), nullptr) << "a new scene after the old one";
    runtime->closeGraphics(graphics);
    // Set to null so TearDown passes null rather than the graphics object just closed.
    graphics = nullptr;
    EXPECT_EQ(RecordingScenes::scenesDestroyed, 2) << "the graphics object frees its scene";
}

// Colour-only texture canvases take x8r8g8b8. Any alpha or mask flag takes a8r8g8b8, chosen from
// the four formats given in RecordingScenes::create.
TEST_F(GraphicsScene, TextureCanvasesTakeTheFormatsChosenForTheDevice) {
    sceneDeviceHooks = RecordingScenes::hooks();
    ASSERT_NE(graphics->createScene(), nullptr);
    ASSERT_EQ(graphics->getDepth(), 32) << "the dummy desktop is 32-bit";
    const struct {
        int flags;
        SurfaceFormat format;
    } cases[] = {{canvasColor, surface_formats::x8r8g8b8},
                 {canvasAlpha, surface_formats::a8r8g8b8},
                 {canvasColor | canvasAlpha, surface_formats::a8r8g8b8},
                 {canvasMasked, surface_formats::a8r8g8b8}};
    for (const auto& c : cases) {
        gxCanvas* canvas = graphics->createCanvas(8, 8, canvasTexture | c.flags);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->getSurface()->format(), c.format) << c.flags;
        graphics->freeCanvas(canvas);
    }
}

} // namespace
