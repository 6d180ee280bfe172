// The EB3D reader on damaged files, in a build that stops at the first memory fault or
// undefined behaviour: every truncation and a spread of byte flips of two models loads
// or fails cleanly, and what loads can be drawn, collapsed and freed.

#include "command_test_support.h"
#include "damaged_files.h"
#include "media/graphics/scene_device_hooks.h"
#include "model_writers/eb3d_writer.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/loaders/mesh_loader.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A vertex with its position, normal, colour and two texture coordinate pairs all filled in, so
// every attribute of a block has bytes to damage.
eb3d::Vertex vertexAt(float x, float y, float z) {
    eb3d::Vertex vertex;
    vertex.position = {x, y, z};
    vertex.normal = {0, 0, -1};
    vertex.color = {1, 0.5f, 0.25f, 1};
    vertex.texCoords = {x, y, x, y};
    return vertex;
}

// A key at the given frame, with a position of height y and a rotation whose third component grows
// with the frame.
eb3d::Key key(int frame, float y) {
    eb3d::Key key;
    key.frame = frame;
    key.position = {0, y, 0};
    key.rotation = {1, 0, 0.1f * frame, 0};
    return key;
}

// A skinned quad with two bones, every vertex attribute, keys, a texture and brushes.
eb3d::Model skinnedModel() {
    eb3d::Model model;
    model.textures = {eb3d::Texture{"missing.bmp", 1 | 0x10000, 2, 0.5f, 0, 2, 1, 0.3f}};
    eb3d::Brush brush;
    brush.color = {1, 0, 0, 0.5f};
    brush.textureIds = {0, -1};
    model.brushes = {brush, eb3d::Brush{}};
    eb3d::Node skin;
    skin.name = "skin";
    eb3d::Mesh mesh;
    mesh.brushId = 0;
    eb3d::VertexBlock block;
    block.flags = eb3d::vertexNormals | eb3d::vertexColors;
    block.texCoordSets = 2;
    block.texCoordSetSize = 2;
    block.vertices = {vertexAt(0, 0, 0), vertexAt(0, 1, 0), vertexAt(1, 0, 0), vertexAt(1, 1, 0)};
    mesh.vertexBlocks.push_back(block);
    mesh.triangleLists.push_back(eb3d::Triangles{1, {{0, 1, 2}, {2, 1, 3}}});
    skin.mesh = mesh;
    skin.animation = eb3d::Animation{0, 8, 30};
    eb3d::Node root;
    root.name = "root";
    root.bone = std::vector<eb3d::BoneWeight>{{0, 1}, {1, 0.5f}};
    eb3d::Node tip;
    tip.name = "tip";
    tip.position = {1, 1, 0};
    tip.bone = std::vector<eb3d::BoneWeight>{{1, 0.5f}, {2, 1}, {3, 1}};
    tip.keySets.push_back(
        eb3d::KeySet{eb3d::keyPosition | eb3d::keyRotation, {key(0, 1), key(8, 3)}});
    root.children.push_back(tip);
    skin.children.push_back(root);
    model.nodes.push_back(skin);
    return model;
}

// Two top-level trees of plain meshes, an empty node and scaled keys.
eb3d::Model hierarchyModel() {
    eb3d::Model model;
    eb3d::Node first;
    first.name = "first";
    eb3d::Node second;
    second.name = "second";
    second.position = {0, 2, 0};
    eb3d::Mesh mesh;
    eb3d::VertexBlock block;
    block.texCoordSets = 1;
    block.texCoordSetSize = 3;
    block.vertices = {vertexAt(0, 0, 0), vertexAt(0, 1, 0), vertexAt(1, 0, 0)};
    mesh.vertexBlocks.push_back(block);
    mesh.triangleLists.push_back(eb3d::Triangles{-1, {{0, 1, 2}}});
    eb3d::Node child;
    child.name = "child";
    child.mesh = mesh;
    child.keySets.push_back(eb3d::KeySet{eb3d::keyScale, {key(0, 1), key(4, 2)}});
    eb3d::Node empty;
    empty.name = "empty";
    second.children = {child, empty};
    second.animation = eb3d::Animation{0, 4, 30};
    model.nodes = {first, second};
    return model;
}

// A test parameter: the model's builder and a name that becomes the suffix of the test's name.
struct Sample {
    const char* name;
    eb3d::Model (*model)();
};

// Each parameter gets its own scratch folder for the damaged file.
class DamagedE3DTest : public ::testing::TestWithParam<Sample> {
protected:
    ScratchFolder folder_;
};

TEST_P(DamagedE3DTest, LoadsWholeOrNotAtAll) {
    // The intact bytes of the chosen model, from the EB3D writer.
    const std::vector<uint8_t> bytes = eb3d::modelBytes(GetParam().model());
    const std::string path = folder_.file("damaged.e3d");
    int loaded = 0;
    const BodyRun run = runBody(
        [&] {
            open3DModeWithMeshes();
            call<int>("CreateCamera", 0);
            // Called once for each damaged copy, with the byte where the damage lies; it saves the
            // copy over the same path and loads it as an animated mesh and as a plain mesh.
            auto load = [&](const std::vector<uint8_t>& damaged, size_t where) {
                SCOPED_TRACE("damaged at byte " + std::to_string(where));
                ASSERT_TRUE(saveBytes(path, damaged));
                const int model = call<int>("LoadAnimMesh", text(path), 0);
                // No mesh build may be left open after a load, whether the load succeeded or
                // failed.
                EXPECT_EQ(MeshLoader::openBuilds(), 0);
                if (model) {
                    ++loaded;
                    // A flip can take the animation away.
                    if (call<int>("AnimLength", model) > 0) call("SetAnimTime", model, 3.0f, 0);
                    // Rendering and freeing the loaded model checks that what the reader accepted
                    // can also be used.
                    call("RenderWorld", 1.0f);
                    call("FreeEntity", model);
                }
                const int mesh = call<int>("LoadMesh", text(path), 0);
                if (mesh) call("FreeEntity", mesh);
            };
            // Every truncation of the file comes first, then a spread of byte flips.
            forEachTruncation(bytes, load);
            forEachByteFlip(bytes, 64, load);
        },
        true);
    // The body must run to its end with no errors reported.
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.errors, std::vector<std::string>());
    EXPECT_GT(loaded, 0) << "the flips that touch only values still load";
}

INSTANTIATE_TEST_SUITE_P(Models, DamagedE3DTest,
                         ::testing::Values(Sample{"skinned", skinnedModel},
                                           Sample{"hierarchy", hierarchyModel}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
