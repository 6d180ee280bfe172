// The EB3D reader, loading files that each test writes, through the loading commands.

#include "command_test_support.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/object_handle.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "model_writers/bmp_writer.h"
#include "model_writers/eb3d_writer.h"
#include "scene3d/animation/animator.h"
#include "scene3d/device/device.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/materials/texture.h"
#include "scene3d/materials/texture_filters.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/surface.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Only the position is set; every other vertex field keeps the writer's default.
eb3d::Vertex vertexAt(float x, float y, float z) {
    eb3d::Vertex vertex;
    vertex.position = {x, y, z};
    return vertex;
}

// One triangle in the z = 0 plane, its front towards -z.
eb3d::Mesh triangleMesh(float x = 0) {
    eb3d::Mesh mesh;
    eb3d::VertexBlock block;
    // The offset moves the whole triangle along x: triangleMesh(5) spans x from 5 to 6.
    block.vertices = {vertexAt(x, 0, 0), vertexAt(x, 1, 0), vertexAt(x + 1, 0, 0)};
    mesh.vertexBlocks.push_back(block);
    eb3d::Triangles triangles;
    triangles.indices = {{0, 1, 2}};
    mesh.triangleLists.push_back(triangles);
    return mesh;
}

eb3d::Node meshNode(const std::string& name, eb3d::Mesh mesh) {
    eb3d::Node node;
    node.name = name;
    node.mesh = std::move(mesh);
    return node;
}

// The smallest model: one node, one triangle.
eb3d::Model smallestModel() {
    eb3d::Model model;
    model.nodes.push_back(meshNode("triangle", triangleMesh()));
    return model;
}

// Each test writes its files into folder_, so a texture saved there sits in the same folder as the
// model that names it.
class E3DReader : public ::testing::Test {
protected:
    // A failed save is only recorded; the path is still returned, and the load that follows then
    // fails too.
    std::string write(const std::vector<uint8_t>& bytes, const std::string& name = "model.e3d") {
        const std::string path = folder_.file(name);
        EXPECT_TRUE(saveBytes(path, bytes));
        return path;
    }
    std::string write(const eb3d::Model& model, const std::string& name = "model.e3d") {
        return write(eb3d::modelBytes(model), name);
    }

    ScratchFolder folder_;
};

Mesh* meshAt(int handle) { return entityAt(handle)->getModel()->getMesh(); }

// Walks the sibling chain from the first root; tests compare the count before and after a load to
// see which entities a load left in the scene.
int rootCount() {
    int count = 0;
    for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling()) ++count;
    return count;
}

TEST_F(E3DReader, TheSmallestFileLoadsAsOneMeshNamedAfterItsNode) {
    const std::string path = write(smallestModel());
    // The lambda ignores the flag it is given, so each expectation inside must hold for every
    // value the helper passes.
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        // The last argument is the parent handle, as the collapsing test shows by passing a pivot.
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        EXPECT_EQ(entityAt(loaded)->getName(), "triangle");
        EXPECT_EQ(entityAt(loaded)->getFirstChild(), nullptr);
        EXPECT_EQ(meshAt(loaded)->getAnimator(), nullptr) << "no keys, no ANIM: no Animator";
        ASSERT_EQ(meshAt(loaded)->getSurfaces().size(), 1u);
        const Surface& surface = *meshAt(loaded)->getSurfaces()[0];
        EXPECT_EQ(surface.vertexCount(), 3);
        EXPECT_EQ(surface.triangleCount(), 1);
        EXPECT_EQ(surface.position(2).x, 1);
        // The cross product of the edges (0,1,0) and (1,0,0) is (0,0,-1), so the face normal, and
        // the smoothed normal of each of its vertices, points along -z.
        EXPECT_NEAR(surface.normal(0).z, -1, 1e-6) << "no stored normals: smoothed ones";
        EXPECT_EQ(surface.vertex(0).color, 0xffffffffu);
        EXPECT_EQ(MeshLoader::openBuilds(), 0);
    });
}

TEST_F(E3DReader, VersionsUpToOneLoadAndLaterOnesAreRefused) {
    struct Case {
        int version;
        bool loads;
    };
    // Zero and negative versions load as well: only a version above one is refused.
    const Case cases[] = {{1, true}, {0, true}, {-3, true}, {2, false}};
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.version);
            eb3d::Model model = smallestModel();
            model.version = c.version;
            const std::string path = write(model);
            // A nonzero handle means the load made an entity.
            EXPECT_EQ(call<int>("LoadMesh", text(path), 0) != 0, c.loads);
        }
    });
}

TEST_F(E3DReader, NodesMakeNamedEntitiesWithTheirLocalTransforms) {
    eb3d::Model model;
    eb3d::Node group;
    group.name = "group";
    group.position = {1, 2, 3};
    group.scale = {2, 2, 2};
    group.rotation = {0, 0, 2, 0}; // half a turn about y, not normalised
    eb3d::Node empty;
    empty.name = "empty";
    group.children = {meshNode("part", triangleMesh()), empty};
    model.nodes.push_back(group);
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        Entity* root = entityAt(loaded);
        EXPECT_EQ(root->getName(), "group");
        EXPECT_EQ(root->getLocalPosition().z, 3);
        EXPECT_EQ(root->getLocalScale().y, 2);
        // The stored rotation has length 2; dividing by it turns its y component from 2 into 1.
        EXPECT_NEAR(root->getLocalRotation().y, 1, 1e-6) << "normalised";
        Entity* part = root->getFirstChild();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->getName(), "part");
        Entity* second = part->getNextSibling();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getName(), "empty");
        ASSERT_NE(second->getModel(), nullptr);
        EXPECT_NE(second->getModel()->getMesh(), nullptr) << "an empty node is an empty mesh";
        // The class is asked through the command layer, so scripts also see an empty node as a
        // Mesh.
        EXPECT_EQ(take(call<RuntimeString*>("EntityClass", handleOf(second))), "Mesh");
    });
}

// Both negative ids mean no brush, so the two lists land in the one default-brush surface.
TEST_F(E3DReader, TrianglesOfBrushesMinusOneAndMinusFiveShareOneSurface) {
    eb3d::Model model;
    eb3d::Mesh mesh = triangleMesh();
    eb3d::Triangles second;
    second.brushId = -5;
    second.indices = {{0, 2, 1}};
    mesh.triangleLists.front().brushId = -1;
    mesh.triangleLists.push_back(second);
    model.nodes.push_back(meshNode("two lists", mesh));
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        ASSERT_EQ(meshAt(loaded)->getSurfaces().size(), 1u);
        EXPECT_EQ(meshAt(loaded)->getSurfaces()[0]->triangleCount(), 2);
    });
}

TEST_F(E3DReader, BrushesColourTheirTrianglesAndTheWholeMesh) {
    eb3d::Model model;
    eb3d::Brush red, blue;
    red.color = {1, 0, 0, 1};
    blue.color = {0, 0, 1, 0.5f};
    model.brushes = {red, blue};
    eb3d::Mesh mesh = triangleMesh();
    // The mesh's own brush 1 paints the entity (alpha 0.5), list brush 0 gives a red surface, and
    // id 7, past the two brushes, gives a surface with a default brush: two surfaces in all.
    mesh.brushId = 1;
    mesh.triangleLists.front().brushId = 0;
    eb3d::Triangles plain;
    plain.brushId = 7; // past the list: a default brush
    plain.indices = {{0, 2, 1}};
    mesh.triangleLists.push_back(plain);
    model.nodes.push_back(meshNode("painted", mesh));
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        Mesh* result = meshAt(loaded);
        EXPECT_FLOAT_EQ(result->getBrush().getAlpha(), 0.5f) << "brush 1 paints the entity";
        Brush redBrush;
        redBrush.setColor(1, 0, 0);
        EXPECT_NE(result->findSurface(redBrush), nullptr);
        // The surface of the out-of-range id matches a default-constructed Brush.
        EXPECT_NE(result->findSurface(Brush()), nullptr);
        EXPECT_EQ(result->getSurfaces().size(), 2u);
    });
}

TEST_F(E3DReader, TexturesComeFromTheModelsFolderWithTheirStoredSettings) {
    // Model and texture both live in art/, so the file is found next to the model and not in the
    // working folder.
    std::filesystem::create_directory(folder_.file("art"));
    ASSERT_TRUE(saveBytes(folder_.file("art/skin.bmp"), bmp24Bytes(RgbPicture(4, 2))));
    eb3d::Model model = smallestModel();
    eb3d::Texture moved;
    moved.file = "skin.bmp";
    moved.flags = 1 | 0x10000;
    moved.blend = 3;
    moved.xPos = 0.5f;
    eb3d::Texture plain;
    plain.file = "skin.bmp";
    eb3d::Texture missing;
    missing.file = "missing.bmp";
    model.textures = {moved, plain, missing};
    eb3d::Brush brush;
    // Ids 0 and 1 name two entries of one file, 2 a missing file, -1 no texture and 9 lies past
    // the three entries; slots 2 to 4 each read back with no frames.
    brush.textureIds = {0, 1, 2, -1, 9};
    model.brushes = {brush};
    model.nodes.front().mesh->brushId = 0;
    const std::string path = write(model, "art/model.e3d");
    withAndWithoutDebugger([&](bool) {
        open3DModeWithTextures();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        EXPECT_EQ(getTexturePath(), "") << "only while the reader runs";
        const Brush& painted = meshAt(loaded)->getBrush();
        const Texture first = painted.getTexture(0);
        EXPECT_EQ(first.getFrameCount(), 1) << "found beside the model";
        EXPECT_EQ(first.getBlend(), 3);
        // The offset xPos 0.5 gives the first entry a texture matrix, while the second, with scale
        // 1, offset 0 and rotation 0, gets none.
        EXPECT_EQ(first.getCoords(), 1);
        EXPECT_NE(first.getMatrix(), nullptr);
        const Texture second = painted.getTexture(1);
        EXPECT_EQ(second.getCoords(), 0);
        EXPECT_EQ(second.getMatrix(), nullptr) << "scale 1, offset 0, rotation 0: no matrix";
        EXPECT_EQ(painted.getTexture(2).getFrameCount(), 0) << "missing: an empty texture";
        EXPECT_EQ(painted.getTexture(3).getFrameCount(), 0);
        EXPECT_EQ(painted.getTexture(4).getFrameCount(), 0) << "an index past the list: empty";
    });
}

// The names of the files opened in a folder since the watch began (or was last read).
class FileOpenWatch {
public:
    // Non-blocking, so once the queue is empty read fails instead of waiting, which ends the loop
    // in opened().
    explicit FileOpenWatch(const std::string& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        // IN_OPEN on a folder reports each open of a file inside it, with the file's name relative
        // to the folder.
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0);
    }
    // Closing the descriptor also drops the watch added on it.
    ~FileOpenWatch() { close(fd_); }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // Events are queued as the files are opened: what is not there yet was not opened.
    std::set<std::string> opened() {
        std::set<std::string> names;
        // Aligned for inotify_event so events can be read in place; each read fills the buffer
        // with whole events only.
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events about the watched folder itself carry no name (len 0) and are skipped;
                // the name is null-terminated, so padding bytes after it are not copied.
                if (event->len > 0) names.insert(event->name);
                // Each event is its fixed header plus len bytes of name, so this lands on the next
                // event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int fd_;
};

// A texture's file is looked up when a brush first names it: the files of entries that
// no brush names are never opened, however many there are.
TEST_F(E3DReader, OnlyTheTexturesThatBrushesNameAreLookedUp) {
    // Three bitmaps exist on disk, but only used.bmp is named by an entry the brush uses.
    for (const char* name : {"used.bmp", "unused.bmp", "spare.bmp"})
        ASSERT_TRUE(saveBytes(folder_.file(name), bmp24Bytes(RgbPicture(4, 2))));
    eb3d::Model model = smallestModel();
    // Entries 1 and 3 both name used.bmp; entries 0 and 2 appear in no brush's ids {1, 3, 1}, so
    // their files must stay unopened.
    for (const char* name : {"unused.bmp", "used.bmp", "spare.bmp", "used.bmp"}) {
        eb3d::Texture texture;
        texture.file = name;
        model.textures.push_back(texture);
    }
    // Different settings on the two used.bmp entries show that each entry becomes its own texture:
    // entry 1 gets a matrix, entry 3 blend 5.
    model.textures[1].xPos = 0.5f;
    model.textures[3].blend = 5;
    eb3d::Brush brush;
    brush.textureIds = {1, 3, 1};
    model.brushes = {brush};
    model.nodes.front().mesh->triangleLists.front().brushId = 0;
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DModeWithTextures();
        for (const char* command : {"LoadMesh", "LoadAnimMesh"}) {
            SCOPED_TRACE(command);
            // A fresh watch per command, so each command's opens are seen alone; a set holds each
            // name once, so it shows which files were opened, not how often.
            FileOpenWatch watch(folder_.path());
            const int loaded = call<int>(command, text(path), 0);
            ASSERT_NE(loaded, 0);
            EXPECT_EQ(watch.opened(), (std::set<std::string>{"model.e3d", "used.bmp"}));
            const Brush& painted = meshAt(loaded)->getSurfaces()[0]->getBrush();
            EXPECT_EQ(painted.getTexture(0).getFrameCount(), 1);
            EXPECT_EQ(painted.getTexture(1).getBlend(), 5) << "each entry its own settings";
            ASSERT_NE(painted.getTexture(0).getMatrix(), nullptr);
            // Slots 0 and 2 both come from entry 1, so they must be one texture with one matrix.
            EXPECT_EQ(painted.getTexture(2).getMatrix(), painted.getTexture(0).getMatrix())
                << "an entry named twice is one texture";
            // Freeing the first load keeps the second command's check to its own entities.
            call("FreeEntity", loaded);
        }
    });
}

TEST_F(E3DReader, VertexColoursAreClampedAndNormalsAndCoordinatesKept) {
    eb3d::Model model;
    eb3d::Mesh mesh = triangleMesh();
    eb3d::VertexBlock& block = mesh.vertexBlocks.front();
    // Normals and colours are stored; each vertex then carries 3 sets of 3 coordinate floats, of
    // which the reader keeps the first two of sets 0 and 1.
    block.flags = eb3d::vertexNormals | eb3d::vertexColors;
    block.texCoordSets = 3;
    block.texCoordSetSize = 3;
    for (eb3d::Vertex& vertex : block.vertices) {
        vertex.normal = {0, 2, 0};
        vertex.color = {1, 1, 1, 1};
        // Set 0 is (0.25, 0.5) and set 1 is (0.75, 1); each trailing 9 and the whole third set (5,
        // 5, 5) are dropped.
        vertex.texCoords = {0.25f, 0.5f, 9, 0.75f, 1, 9, 5, 5, 5};
    }
    // Clamped to (1, 0, 0.5, 1): read from the top, 0xffff007f holds alpha and red 0xff, green 0
    // and blue 0x7f from 0.5.
    block.vertices[0].color = {1.5f, -0.2f, 0.5f, 1};
    model.nodes.push_back(meshNode("coloured", mesh));
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        const Surface& surface = *meshAt(loaded)->getSurfaces()[0];
        EXPECT_EQ(surface.vertex(0).color, 0xffff007fu);
        // A stored normal of (0, 2, 0) keeps its length 2.
        EXPECT_EQ(surface.normal(1).y, 2) << "stored normals stay as they are";
        EXPECT_EQ(surface.vertex(2).texCoords[0][0], 0.25f);
        EXPECT_EQ(surface.vertex(2).texCoords[0][1], 0.5f);
        EXPECT_EQ(surface.vertex(2).texCoords[1][0], 0.75f);
        EXPECT_EQ(surface.vertex(2).texCoords[1][1], 1);
    });
}

TEST_F(E3DReader, OfTwoTopLevelNodesTheSecondIsReturnedAndTheFirstStaysInTheScene) {
    eb3d::Model model;
    model.nodes.push_back(meshNode("first", triangleMesh()));
    model.nodes.push_back(meshNode("second", triangleMesh(5)));
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int before = rootCount();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        EXPECT_EQ(entityAt(loaded)->getName(), "second");
        // Both top-level nodes become roots, the count rising by two, while the handle names the
        // last one.
        EXPECT_EQ(rootCount(), before + 2);
        bool firstFound = false;
        for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling())
            firstFound = firstFound || root->getName() == "first";
        EXPECT_TRUE(firstFound);
    });
}

// A quad of four vertices; vertex 3 is weighed on by a bone child that moves up by 5
// over 10 frames, vertex 2 half by it.
eb3d::Model bonedModel() {
    eb3d::Model model;
    eb3d::Node skin;
    skin.name = "skin";
    eb3d::Mesh mesh;
    eb3d::VertexBlock block;
    block.vertices = {vertexAt(0, 0, 0), vertexAt(0, 1, 0), vertexAt(1, 0, 0), vertexAt(1, 1, 0)};
    mesh.vertexBlocks.push_back(block);
    eb3d::Triangles triangles;
    triangles.indices = {{0, 1, 2}, {2, 1, 3}};
    mesh.triangleLists.push_back(triangles);
    skin.mesh = mesh;
    // The middle value is the frame count: setting frames to 20 makes AnimLength 20 in the
    // sequence test.
    skin.animation = eb3d::Animation{0, 10, 30};
    eb3d::Node still;
    still.name = "still";
    // Vertex 2 gets 0.5 from this bone and 0.5 from lift, so it ends up half on each; vertex 3's
    // lone weight of 2 from lift becomes 1.
    still.bone = std::vector<eb3d::BoneWeight>{{2, 0.5f}};
    eb3d::Node lift;
    lift.name = "lift";
    lift.position = {1, 1, 0};
    // Lift sits at (1, 1, 0) under still and its keys take it from y 1 to y 6 over frames 0 to 10.
    lift.bone = std::vector<eb3d::BoneWeight>{{3, 2}, {2, 0.5f}};
    eb3d::KeySet keys;
    keys.flags = eb3d::keyPosition;
    eb3d::Key start, end;
    start.frame = 0;
    start.position = {1, 1, 0};
    end.frame = 10;
    end.position = {1, 6, 0};
    keys.keys = {start, end};
    lift.keySets.push_back(keys);
    still.children.push_back(lift);
    skin.children.push_back(still);
    model.nodes.push_back(skin);
    return model;
}

TEST_F(E3DReader, ABonedMeshIsAnimatedOverItselfAndItsPivotBones) {
    const std::string path = write(bonedModel());
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        Mesh* skin = meshAt(loaded);
        const Animator* animator = skin->getAnimator();
        ASSERT_NE(animator, nullptr);
        // The skin comes first, then its bones in tree order, so vertex bone slots hold 1 for
        // still and 2 for lift, and 0xff marks an unused slot.
        ASSERT_EQ(animator->getObjects().size(), 3u);
        EXPECT_EQ(animator->getObjects()[0], skin);
        EXPECT_EQ(animator->getObjects()[1]->getName(), "still");
        EXPECT_EQ(animator->getObjects()[2]->getName(), "lift");
        EXPECT_NE(dynamic_cast<Pivot*>(animator->getObjects()[2]), nullptr);
        EXPECT_EQ(animator->getObjects()[2]->getParent(), animator->getObjects()[1]);
        EXPECT_EQ(call<int>("AnimLength", loaded), 10);
        EXPECT_EQ(call<int>("Animating", loaded), 0) << "posed, not playing";
        EXPECT_EQ(skin->getBindPoses().size(), 3u);
        EXPECT_TRUE(skin->isWorldSpace());

        const Surface& surface = *skin->getSurfaces()[0];
        EXPECT_EQ(surface.vertex(0).bones[0], 0xff);
        EXPECT_EQ(surface.vertex(3).bones[0], 2);
        EXPECT_FLOAT_EQ(surface.vertex(3).weights[0], 1) << "a lone weight becomes 1";
        EXPECT_EQ(surface.vertex(2).bones[0], 1);
        EXPECT_EQ(surface.vertex(2).bones[1], 2);
        EXPECT_FLOAT_EQ(surface.vertex(2).weights[0] + surface.vertex(2).weights[1], 1);
    });
}

// The uploaded copy of a skinned surface after a draw.
std::vector<DeviceVertex> drawnVertices(Surface& surface) {
    // Drawing refreshes the device copy of the skinned surface; the vertices are copied out while
    // locked, so the result stays valid after later draws.
    call("RenderWorld", 1.0f);
    gxMesh* mesh = surface.getMesh(gx_graphics);
    EXPECT_NE(mesh, nullptr);
    if (!mesh) return {};
    const DeviceVertex* vertices = mesh->lock(false);
    std::vector<DeviceVertex> copy(vertices, vertices + surface.vertexCount());
    mesh->unlock();
    return copy;
}

TEST_F(E3DReader, ACopyOfASkinnedMeshIsDrawnInWorldSpaceByItsOwnBones) {
    const std::string path = write(bonedModel());
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        // The copy must get its own bone entities, with its animator's first object the copy
        // itself, not the original.
        const int copy = call<int>("CopyEntity", loaded, 0);
        Mesh* copied = meshAt(copy);
        EXPECT_TRUE(copied->isWorldSpace());
        EXPECT_EQ(copied->getBindPoses().size(), 3u);
        ASSERT_NE(copied->getAnimator(), nullptr);
        EXPECT_EQ(copied->getAnimator()->getObjects()[0], copied);
        EXPECT_EQ(copied->getAnimator()->getObjects()[2]->getName(), "lift");
        EXPECT_NE(copied->getAnimator()->getObjects()[2],
                  meshAt(loaded)->getAnimator()->getObjects()[2]);
    });
}

TEST_F(E3DReader, ASkinnedVertexFollowsItsAnimatedBone) {
    const std::string path = write(bonedModel());
    withAndWithoutDebugger([&](bool) {
        open3DModeWithMeshes();
        const int camera = call<int>("CreateCamera", 0);
        call("PositionEntity", camera, 0.5f, 0.5f, -10.0f, 0);
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        // Moving the mesh to z 2 shows that the drawn vertices include the entity's placement as
        // well as the bones.
        call("PositionEntity", loaded, 0.0f, 0.0f, 2.0f, 0);
        Surface& surface = *meshAt(loaded)->getSurfaces()[0];

        std::vector<DeviceVertex> drawn = drawnVertices(surface);
        ASSERT_EQ(drawn.size(), 4u);
        EXPECT_NEAR(drawn[3].y, 1, 1e-5) << "frame 0: the bind pose";
        EXPECT_NEAR(drawn[3].z, 2, 1e-5) << "where the mesh was moved";
        EXPECT_NEAR(drawn[0].z, 2, 1e-5) << "a vertex without bones follows the mesh";

        // At frame 5 lift is half way from y 1 to y 6, at 3.5, that is 2.5 above its bind pose.
        call("SetAnimTime", loaded, 5.0f, 0);
        drawn = drawnVertices(surface);
        ASSERT_EQ(drawn.size(), 4u);
        // Vertex 3 has bind y 1 and follows lift fully: 1 + 2.5 = 3.5.
        EXPECT_NEAR(drawn[3].y, 3.5f, 1e-5) << "moved with its bone, half way up";
        EXPECT_NEAR(drawn[3].x, 1, 1e-5);
        EXPECT_NEAR(drawn[3].z, 2, 1e-5);
        // Vertex 2 has bind y 0; still adds 0 and lift 2.5, half each, giving 1.25.
        EXPECT_NEAR(drawn[2].y, 1.25f, 1e-5) << "half on a still bone, half on the moved one";
        EXPECT_NEAR(drawn[1].y, 1, 1e-5) << "no bone: stays with the mesh";
    });
}

TEST_F(E3DReader, AnAnimNodeWithoutBonesAnimatesItsSubtree) {
    eb3d::Model model;
    eb3d::Node root = meshNode("root", triangleMesh());
    eb3d::Node child = meshNode("child", triangleMesh());
    eb3d::KeySet keys;
    keys.flags = eb3d::keyPosition;
    eb3d::Key start, end;
    end.frame = 4;
    end.position = {0, 8, 0};
    keys.keys = {start, end};
    child.keySets.push_back(keys);
    root.children.push_back(child);
    // The root has 4 frames and a keyed child; idle, listed first, has 0 frames and no bones, and
    // the root, listed second, is the one returned.
    root.animation = eb3d::Animation{0, 4, 30};
    eb3d::Node idle = meshNode("idle", triangleMesh());
    idle.animation = eb3d::Animation{0, 0, 30};
    model.nodes = {idle, root};
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        EXPECT_EQ(call<int>("AnimLength", loaded), 4);
        call("SetAnimTime", loaded, 2.0f, 0);
        // Half way from the start key, whose position is left at its default, to y 8 at frame 4
        // gives y 4 at time 2.
        EXPECT_FLOAT_EQ(call<float>("EntityY", handleOf(entityAt(loaded)->getFirstChild()), 0), 4);
        bool idleAnimated = true;
        for (Entity* e = Entity::getFirstRoot(); e; e = e->getNextSibling())
            if (e->getName() == "idle") idleAnimated = e->getObject()->getAnimator() != nullptr;
        EXPECT_FALSE(idleAnimated) << "0 frames and no bones: no Animator";
    });
}

TEST_F(E3DReader, LoadMeshCollapsesTheTreeIntoOneMeshInWorldSpace) {
    eb3d::Model model;
    eb3d::Node root = meshNode("root", triangleMesh());
    root.position = {0, 10, 0};
    eb3d::Node child = meshNode("child", triangleMesh());
    child.position = {100, 0, 0};
    eb3d::Brush red;
    red.color = {1, 0, 0, 1};
    model.brushes = {red};
    eb3d::Node other = meshNode("other", triangleMesh());
    other.mesh->triangleLists.front().brushId = 0;
    root.children = {child, other};
    model.nodes.push_back(root);
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int before = rootCount();
        // A pivot parent shows that LoadMesh attaches the merged mesh under the given handle.
        const int parent = call<int>("CreatePivot", 0);
        const int loaded = call<int>("LoadMesh", text(path), parent);
        ASSERT_NE(loaded, 0);
        EXPECT_EQ(entityAt(loaded)->getParent(), entityAt(parent));
        EXPECT_EQ(rootCount(), before + 1) << "only the parent: the loaded entities are gone";
        EXPECT_EQ(entityAt(loaded)->getFirstChild(), nullptr);
        Mesh* result = meshAt(loaded);
        ASSERT_EQ(result->getSurfaces().size(), 2u) << "equal brushes merged";
        const Surface& plain = *result->findSurface(Brush());
        // The child's and root's triangles share the default brush, three vertices each; other's
        // red triangle gets the second surface.
        ASSERT_EQ(plain.vertexCount(), 6);
        // The child at (100, 0, 0) under the root at (0, 10, 0) puts its vertex (0, 0, 0) at (100,
        // 10, 0), ahead of the root's own, which starts at index 3 at (0, 10, 0).
        EXPECT_EQ(plain.position(0).x, 100) << "children first";
        EXPECT_EQ(plain.position(0).y, 10);
        EXPECT_EQ(plain.position(3).x, 0);
        EXPECT_EQ(plain.position(3).y, 10);
        EXPECT_EQ(result->getAnimator(), nullptr);
    });
}

TEST_F(E3DReader, LoadMeshOfAModelWithoutGeometryGivesAnEmptyMesh) {
    eb3d::Model model;
    eb3d::Node empty;
    empty.name = "nothing";
    model.nodes.push_back(empty);
    const std::string path = write(model);
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        EXPECT_TRUE(meshAt(loaded)->getSurfaces().empty());
    });
}

TEST_F(E3DReader, LoadAnimSeqAddsTheFilesSequenceByObjectNames) {
    const std::string skinPath = write(bonedModel());
    eb3d::Model otherMove = bonedModel();
    // The sequence file differs only in its frame count, 20 instead of 10.
    otherMove.nodes[0].animation->frames = 20;
    const std::string movePath = write(otherMove, "move.e3d");
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(skinPath), 0);
        ASSERT_NE(loaded, 0);
        const int before = rootCount();
        EXPECT_EQ(call<int>("LoadAnimSeq", loaded, text(movePath)), 1);
        EXPECT_EQ(rootCount(), before) << "the loaded entities are deleted";
        // Sequence 1 is the one just added; at its frame 10 lift is at its end key, y 6.
        call("SetAnimTime", loaded, 10.0f, 1);
        EXPECT_EQ(call<int>("AnimLength", loaded), 20);
        // Lift is the skin's grandchild: skin, then still, then lift.
        Entity* lift = entityAt(loaded)->getFirstChild()->getFirstChild();
        EXPECT_FLOAT_EQ(lift->getLocalPosition().y, 6);
        EXPECT_EQ(call<int>("LoadAnimSeq", loaded, text(folder_.file("missing.e3d"))), 0);
        // After the failed load, asking for a sequence 2 leaves AnimSeq at 1, the sequence last
        // set.
        call("SetAnimTime", loaded, 1.0f, 2);
        EXPECT_EQ(call<int>("AnimSeq", loaded), 1) << "a failed load adds no sequence";
    });
}

// The model viewer's figure, as the build generates it (its file name has no extension).
TEST_F(E3DReader, TheViewersFigureLoadsWithItsSkinnedAnimatedBody) {
    // VIEWER_ASSET_DIR comes from the build; the copy gets an .e3d name so it loads like the other
    // test files.
    std::filesystem::copy_file(VIEWER_ASSET_DIR "/6", folder_.file("figure.e3d"));
    const std::string path = folder_.file("figure.e3d");
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int loaded = call<int>("LoadAnimMesh", text(path), 0);
        ASSERT_NE(loaded, 0);
        EXPECT_EQ(MeshLoader::openBuilds(), 0);
        EXPECT_EQ(call<int>("CountChildren", loaded), 3);
        // The body is the third of the three children.
        Entity* body = entityAt(loaded)->getFirstChild()->getNextSibling()->getNextSibling();
        Mesh* skin = body->getModel()->getMesh();
        ASSERT_NE(skin, nullptr);
        const Animator* animator = skin->getAnimator();
        ASSERT_NE(animator, nullptr);
        EXPECT_GE(animator->getObjects().size(), 2u);
        EXPECT_EQ(skin->getBindPoses().size(), animator->getObjects().size());
        call("SetAnimTime", handleOf(body), 0.0f, 0);
        EXPECT_GE(call<int>("AnimLength", handleOf(body)), 160);
        bool hatBone = false;
        for (const SceneObject* object : animator->getObjects())
            hatBone = hatBone || object->getName() == "hat_bone";
        EXPECT_TRUE(hatBone) << "a bone without weights of its own is still a bone";
        for (const Surface* surface : skin->getSurfaces())
            for (int v = 0; v < surface->vertexCount(); ++v) {
                const Surface::Vertex& vertex = surface->vertex(v);
                // 0xff in the first slot would mean the vertex has no bone at all.
                ASSERT_NE(vertex.bones[0], 0xff) << "every body vertex has a bone";
                float sum = 0;
                // Used slots end at the first 0xff or after four, and their weights must add up to
                // 1.
                for (int slot = 0; slot < 4 && vertex.bones[slot] != 0xff; ++slot)
                    sum += vertex.weights[slot];
                EXPECT_NEAR(sum, 1, 1e-5);
            }
    });
}

// A top-level node whose body holds one chunk of the given length and nothing after it.
std::vector<uint8_t> fileWithChunkLength(int32_t length) {
    // A version 1 file with one NODE chunk: a name, ten transform floats, then the given chunk.
    eb3d::Eb3dChunkBuilder out;
    out.begin("EB3D");
    out.putInt(1);
    out.begin("NODE");
    out.putString("node");
    for (float f : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f}) out.putFloat(f);
    out.putBytes({'J', 'U', 'N', 'K'});
    out.putInt(length);
    out.end();
    out.end();
    return out.bytes();
}

TEST_F(E3DReader, AChunkWithANegativeLengthIsRefusedAndLeavesNothingBehind) {
    struct Case {
        int32_t length;
        bool loads;
    };
    // Length 0 is an empty chunk and the file loads; 1 claims a byte past the node's end, and
    // negative lengths down to the int32 minimum are refused too.
    const Case cases[] = {
        {0, true}, {-8, false}, {-1, false}, {1, false}, {-2147483647 - 1, false}};
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.length);
            const std::string path = write(fileWithChunkLength(c.length));
            const int before = rootCount();
            const int loaded = call<int>("LoadAnimMesh", text(path), 0);
            EXPECT_EQ(loaded != 0, c.loads);
            if (!c.loads) {
                // Only a refused file is checked for leftovers: it must add no roots.
                EXPECT_EQ(rootCount(), before);
            }
            EXPECT_EQ(MeshLoader::openBuilds(), 0);
        }
    });
}

// A top-level node made by hand: its fields, then the chunks that fill writes.
template <typename Fill> std::vector<uint8_t> handMadeFile(Fill fill) {
    eb3d::Eb3dChunkBuilder out;
    out.begin("EB3D");
    out.putInt(1);
    out.begin("NODE");
    out.putString("node");
    for (float f : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f}) out.putFloat(f);
    fill(out);
    out.end();
    out.end();
    return out.bytes();
}

TEST_F(E3DReader, FilesTheTreeCannotHoldAreRefusedWhole) {
    eb3d::Model topBone;
    eb3d::Node bone;
    bone.name = "bone";
    // An empty weight list still makes the node a bone, here at the top level.
    bone.bone = std::vector<eb3d::BoneWeight>{};
    topBone.nodes = {meshNode("first", triangleMesh()), bone};
    const eb3d::Mesh mesh = triangleMesh();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a top-level bone", eb3d::modelBytes(topBone)},
        {"no node", eb3d::modelBytes(eb3d::Model())},
        {"a mesh after a child node", handMadeFile([&](eb3d::Eb3dChunkBuilder& out) {
             eb3d::writeNode(out, meshNode("child", mesh));
             out.begin("MESH");
             out.putInt(-1);
             out.end();
         })},
        {"two meshes in one node", handMadeFile([&](eb3d::Eb3dChunkBuilder& out) {
             for (int i = 0; i < 2; ++i) {
                 out.begin("MESH");
                 out.putInt(-1);
                 out.end();
             }
         })},
        {"a name without its end",
         [] {
             eb3d::Eb3dChunkBuilder out;
             out.begin("EB3D");
             out.putInt(1);
             out.begin("NODE");
             // The name's bytes fill the whole NODE chunk with no terminator after them.
             out.putBytes({'n', 'o', 'd', 'e'});
             out.end();
             out.end();
             return out.bytes();
         }()},
    };
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string path = write(c.bytes);
            const int before = rootCount();
            EXPECT_EQ(call<int>("LoadAnimMesh", text(path), 0), 0);
            EXPECT_EQ(rootCount(), before) << "nothing of the model is left";
            EXPECT_EQ(MeshLoader::openBuilds(), 0);
        }
    });
}

// Coordinate sets past the second are dropped unread, as one block: a huge count of empty
// sets costs nothing (counted one by one, 256 vertices of 2^31 - 1 sets keep a load busy
// for hours), and dropped floats that the chunk cannot hold refuse the file, also when
// their byte count does not fit in 32 bits.
TEST_F(E3DReader, CoordinateSetsPastTheSecondAreSkippedAsOneBlock) {
    struct Case {
        const char* name;
        int32_t sets, setSize;
        int floatsPerVertex; // written after each position
        int vertices;
        bool loads;
    };
    // With 2^28 + 3 sets, the 2^28 + 1 dropped sets of four floats are 2^32 + 16 bytes per vertex;
    // cut to 32 bits that is 16, exactly the four floats written past the first two sets, so only
    // a count that keeps all its bits refuses the file.
    const Case cases[] = {
        {"three sets of one float", 3, 1, 3, 3, true},
        {"2^31 - 1 empty sets", 2147483647, 0, 0, 256, true},
        {"2^28 + 3 sets of four floats", (1 << 28) + 3, 4, 12, 3, false},
        {"2^31 - 1 sets of four floats", 2147483647, 4, 12, 3, false},
    };
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string path = write(handMadeFile([&](eb3d::Eb3dChunkBuilder& out) {
                out.begin("MESH");
                out.putInt(-1);
                out.begin("VRTS");
                // The block's flags are 0, then the set count and floats per set.
                for (int32_t field : {0, c.sets, c.setSize}) out.putInt(field);
                for (int v = 0; v < c.vertices; ++v) {
                    // Vertex 1 is at y 1 and vertex 2 at x 1; with 256 vertices the rest all sit
                    // at the origin.
                    for (float f : {v == 2 ? 1.f : 0.f, v == 1 ? 1.f : 0.f, 0.f}) out.putFloat(f);
                    // Floats run 0.25, 0.5, 0.75 and on, so with one float per set, set 0 starts
                    // with 0.25 and set 1 with 0.5.
                    for (int i = 0; i < c.floatsPerVertex; ++i) out.putFloat(0.25f * (i + 1));
                }
                out.end();
                out.begin("TRIS");
                // No brush and one triangle over vertices 0, 1 and 2, so the surface holds three
                // vertices even when 256 were written.
                for (int32_t field : {-1, 0, 1, 2}) out.putInt(field);
                out.end();
                out.end();
            }));
            const int loaded = call<int>("LoadAnimMesh", text(path), 0);
            EXPECT_EQ(loaded != 0, c.loads);
            EXPECT_EQ(MeshLoader::openBuilds(), 0);
            if (!loaded) continue;
            const Surface& surface = *meshAt(loaded)->getSurfaces()[0];
            ASSERT_EQ(surface.vertexCount(), 3) << "the vertices of the one triangle";
            // With no coordinate floats stored, both sets read back as 0.
            const float u0 = c.floatsPerVertex ? 0.25f : 0, u1 = c.floatsPerVertex ? 0.5f : 0;
            EXPECT_EQ(surface.vertex(2).coords[0], 1);
            EXPECT_EQ(surface.vertex(2).texCoords[0][0], u0);
            EXPECT_EQ(surface.vertex(2).texCoords[1][0], u1);
            call("FreeEntity", loaded);
        }
    });
}

} // namespace
