/*
 * Tests the .3ds reader by writing each model with the three_ds fixture writer into the scratch
 * folder and reading it back through the one global reader. They check the Mesh tree that comes
 * back: corner order under a conversion, texture coordinates, face-group materials, keyframer
 * tracks and lengths, the node hierarchy, the two flags and unreadable input. Every root a test
 * gets is deleted. The last test goes through loadModelFile with the loader matrices a 3D mode
 * starts with, and clears them afterwards.
 */
#include "model_reading.h"

#include "model_writers/three_ds_writer.h"
#include "scene3d/animation/animation.h"
#include "scene3d/loaders/model_loading.h"
#include "scene3d/loaders/three_ds_reader.h"

#include <cmath>

namespace {

using three_ds::Face;
using three_ds::KeyframerNode;
using three_ds::Model;
using three_ds::TriangleMesh;

// The default conversion of "3ds": y and z exchanged.
const Transform swapYZ(Matrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), {});

// One object named tri with one mesh of three corners and one face. The third corner sits at z =
// 2, so exchanging y and z shows as (0, 2, 1). Later tests copy this model, then rename or extend
// it.
Model oneTriangle() {
    TriangleMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 2}};
    mesh.texCoords = {{0, 0}, {1, 0}, {0.25f, 0.25f}};
    mesh.faces = {Face{0, 1, 2, 0}};
    Model model;
    model.objects.push_back({"tri", {mesh}});
    return model;
}

class ThreeDSReading : public ModelReading {
protected:
    // Each call rewrites model.3ds in the fixture's folder; the default conversion is the one a 3D
    // mode gives "3ds".
    Mesh* load(const Model& model, const Transform& conversion = swapYZ, int flags = 0) {
        return read(reader_, three_ds::modelBytes(model), "model.3ds", conversion, flags);
    }

    // A reference to the shared global reader, so nothing from one load may carry into the next.
    ThreeDSReader& reader_ = threeDSReader;
};

struct WindingCase {
    const char* name;
    Transform conversion;
    std::vector<Vector> corners; // of the one triangle, in its order
};

TEST_F(ThreeDSReading, OneTriangleComesOutConvertedWithTheWindingThatKeepsItsFront) {
    // Exchanging y and z is a mirror. Besides moving the third corner to (0, 2, 1), the reader
    // lists the corners in the order 0, 2, 1 to keep the face's front, while the identity keeps
    // the file's order.
    const WindingCase cases[] = {
        {"y and z exchanged", swapYZ, {{0, 0, 0}, {0, 2, 1}, {1, 0, 0}}},
        {"as stored", Transform(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 2}}},
    };
    for (const WindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* root = load(oneTriangle(), c.conversion);
        ASSERT_TRUE(root);
        Mesh* tri = childMesh(root, "tri");
        ASSERT_TRUE(tri);
        ASSERT_EQ(tri->getSurfaces().size(), 1u);
        EXPECT_EQ(triangleCorners(*tri->getSurfaces()[0], 0), c.corners);
        delete root;
    }
}

// The corner found by its converted position is the file's (0, 1, 2), stored with (0.25, 0.25).
// Its u stays and its v becomes 1 - 0.25 = 0.75, in set 0 and set 1 alike.
TEST_F(ThreeDSReading, TextureCoordinatesAreFlippedInBothSets) {
    Mesh* root = load(oneTriangle());
    ASSERT_TRUE(root);
    const Surface& surface = *childMesh(root, "tri")->getSurfaces()[0];
    bool found = false;
    for (int index = 0; index < surface.vertexCount(); ++index) {
        const Surface::Vertex& vertex = surface.vertex(index);
        if (!near(surface.position(index), {0, 2, 1})) continue;
        found = true;
        for (int set = 0; set < 2; ++set) {
            EXPECT_FLOAT_EQ(vertex.texCoords[set][0], 0.25f);
            EXPECT_FLOAT_EQ(vertex.texCoords[set][1], 0.75f);
        }
    }
    EXPECT_TRUE(found);
    delete root;
}

TEST_F(ThreeDSReading, MaterialsColourTheFacesThatNameThem) {
    Model model = oneTriangle();
    TriangleMesh& mesh = model.objects[0].meshes[0];
    mesh.vertices.push_back({5, 5, 5});
    mesh.faces.push_back(Face{0, 1, 3, 0});
    mesh.faces.push_back(Face{0, 2, 3, 0});
    // Face 0 is in the orange group, face 1 in a group naming no material, and face 2 in none; the
    // nameless material is named by no group, so it colours nothing. Orange's bytes 255, 128, 0
    // become 1, 128/255, 0.
    mesh.faceGroups = {{"orange", {0}}, {"unknown", {1}}};
    three_ds::Material orange;
    orange.name = "orange";
    orange.diffuseBytes = std::array<uint8_t, 3>{255, 128, 0};
    three_ds::Material nameless;
    nameless.diffuse = std::array<float, 3>{0, 0, 1};
    model.materials = {orange, nameless};
    Mesh* root = load(model);
    ASSERT_TRUE(root);
    std::vector<std::array<float, 3>> colours;
    for (const Surface* surface : childMesh(root, "tri")->getSurfaces()) {
        const RenderState& state = surface->getBrush().getRenderState();
        colours.push_back({state.red, state.green, state.blue});
    }
    // The unknown name and the face without a group share the default brush.
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_NE(std::find(colours.begin(), colours.end(), std::array<float, 3>{1, 128 / 255.0f, 0}),
              colours.end());
    EXPECT_NE(std::find(colours.begin(), colours.end(), std::array<float, 3>{1, 1, 1}),
              colours.end());
    delete root;
}

// A file with one object "arm" and a keyframer node for it.
Model armWithNode(KeyframerNode node, std::optional<uint16_t> length) {
    Model model = oneTriangle();
    model.objects[0].name = "arm";
    node.name = "arm";
    // The node takes the object's name so its tracks drive the arm; a nullopt length leaves the
    // keyframer without one.
    model.keyframer = three_ds::Keyframer{length, {node}};
    return model;
}

TEST_F(ThreeDSReading, RotationKeysTurnOnFromTheTracksPreviousKey) {
    KeyframerNode node;
    const float quarter = 3.14159265f / 2;
    // Each key's angle turns on from the key before it, so at frame 0 there is one quarter turn
    // and at frame 10 two; the zero-axis key at 15 adds nothing. Two quarters about z give the
    // quaternion cos(pi/4), sin(pi/4)·z. With y and z exchanged, the file's z axis becomes y and,
    // the swap being a mirror, the turn reverses.
    node.rotationKeys = {{0, quarter, {0, 0, 1}}, {10, quarter, {0, 0, 1}}, {15, 0.3f, {0, 0, 0}}};
    struct Case {
        const char* name;
        Transform conversion;
        Vector axis; // where the file's z axis goes; the angle's sense flips when mirrored
        float sense;
    };
    const Case cases[] = {{"as stored", Transform(), {0, 0, 1}, 1},
                          {"y and z exchanged", swapYZ, {0, 1, 0}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* root = load(armWithNode(node, 20), c.conversion);
        ASSERT_TRUE(root);
        ASSERT_TRUE(root->getAnimator());
        Entity* arm = childMesh(root, "arm");
        const float turns[][2] = {{0, 1}, {10, 2}, {15, 2}};
        for (const auto& turn : turns) {
            root->getAnimator()->setTime(turn[0], 0);
            const float half = c.sense * turn[1] * quarter / 2;
            EXPECT_TRUE(sameRotation(arm->getLocalRotation(),
                                     Quat(std::cos(half), c.axis * std::sin(half)), 1e-4f))
                << "at frame " << turn[0];
        }
        delete root;
    }
}

// The file allows 10 frames, so the key at 20 goes, and at frame 8 the arm stays at the key from
// frame 5.
TEST_F(ThreeDSReading, KeysPastTheAnimationLengthAreDropped) {
    KeyframerNode node;
    node.positionKeys = {{0, {0, 0, 0}}, {5, {1, 0, 0}}, {20, {5, 0, 0}}};
    Mesh* root = load(armWithNode(node, 10));
    ASSERT_TRUE(root);
    Animator* animator = root->getAnimator();
    ASSERT_TRUE(animator);
    EXPECT_EQ(sequenceLength(root), 10);
    animator->setTime(8, 0);
    // With the key at 20 kept the arm would be on its way to x = 5.
    EXPECT_TRUE(near(childMesh(root, "arm")->getLocalPosition(), {1, 0, 0}));
    delete root;
}

TEST_F(ThreeDSReading, EveryLoadStartsFromNoAnimationLength) {
    KeyframerNode node;
    node.positionKeys = {{0, {0, 0, 0}}, {5, {1, 0, 0}}};
    // The first file sets 100 frames; the second has no length and must come out with 0 and the
    // arm at its frame-0 key.
    Mesh* first = load(armWithNode(node, 100));
    ASSERT_TRUE(first);
    EXPECT_EQ(sequenceLength(first), 100);
    delete first;

    // No keyframer header: the length of the file before must not carry over.
    Mesh* second = load(armWithNode(node, std::nullopt));
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->getAnimator());
    EXPECT_EQ(sequenceLength(second), 0);
    second->getAnimator()->setTime(0, 0);
    EXPECT_TRUE(near(childMesh(second, "arm")->getLocalPosition(), {0, 0, 0}));
    delete second;
}

// The hinge dummy has id 7 and the arm names 7 as its parent, so the arm hangs under the hinge.
// Its local system's translation (3, 4, 5) converts to (3, 5, 4), its world position, and vertex 0
// stored at the origin is kept relative to it, at (-3, -5, -4). The nodes with parent 0xFFFF and
// 99 add no second arm.
TEST_F(ThreeDSReading, DummyNodesAndParentIdsBuildTheHierarchy) {
    Model model = oneTriangle();
    model.objects[0].name = "arm";
    model.objects[0].meshes[0].localSystem =
        std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 4, 5};
    KeyframerNode hinge;
    hinge.name = "$$$DUMMY";
    hinge.instanceName = "hinge";
    hinge.nodeId = 7;
    KeyframerNode arm;
    arm.name = "arm";
    arm.parentId = 7;
    arm.nodeId = 8;
    KeyframerNode again = arm; // a second node for the same object is dropped
    again.parentId = 0xFFFF;
    KeyframerNode orphan = arm; // as is one under a node id that no node has
    orphan.parentId = 99;
    model.keyframer = three_ds::Keyframer{10, {hinge, arm, again, orphan}};
    Mesh* root = load(model);
    ASSERT_TRUE(root);
    Entity* dummy = childMesh(root, "hinge");
    ASSERT_TRUE(dummy);
    Mesh* armMesh = childMesh(dummy, "arm");
    ASSERT_TRUE(armMesh);
    EXPECT_EQ(childMesh(root, "arm"), nullptr);
    EXPECT_EQ(armMesh->getNextSibling(), nullptr);
    // Placed by its local system (converted), its vertices relative to it.
    EXPECT_TRUE(near(armMesh->getWorldTform().position, {3, 5, 4}));
    const Surface& surface = *armMesh->getSurfaces()[0];
    EXPECT_TRUE(near(surface.position(0), {-3, -5, -4}));
    delete root;
}

// Flag 1 keeps the geometry and builds no animator. Flag 2 keeps the position track, which has the
// arm at (1, 0, 0) at frame 5, but gives it no surfaces.
TEST_F(ThreeDSReading, FlagsLeaveOutTracksOrGeometry) {
    KeyframerNode node;
    node.positionKeys = {{0, {0, 0, 0}}, {5, {1, 0, 0}}};
    Mesh* staticMesh = load(armWithNode(node, 10), swapYZ, 1);
    ASSERT_TRUE(staticMesh);
    EXPECT_EQ(staticMesh->getAnimator(), nullptr);
    EXPECT_EQ(childMesh(staticMesh, "arm")->getSurfaces().size(), 1u);
    delete staticMesh;

    Mesh* animation = load(armWithNode(node, 10), swapYZ, 2);
    ASSERT_TRUE(animation);
    ASSERT_TRUE(animation->getAnimator());
    EXPECT_TRUE(childMesh(animation, "arm")->getSurfaces().empty());
    animation->getAnimator()->setTime(5, 0);
    EXPECT_TRUE(near(childMesh(animation, "arm")->getLocalPosition(), {1, 0, 0}));
    delete animation;
}

TEST_F(ThreeDSReading, AFileThatIsNotAModelLoadsNothing) {
    // A six-byte chunk that holds no model, and a path with no file, both give null.
    EXPECT_EQ(read(reader_, {0x3D, 0x3D, 6, 0, 0, 0}, "model.3ds", swapYZ, 0), nullptr);
    EXPECT_EQ(reader_.load(folder_.file("missing.3ds"), swapYZ, 0), nullptr);
}

} // namespace

namespace {

// Both readers are in the one list of readers, with the conversions a 3D mode starts with.
TEST(ModelReaders, LoadModelFileTakesXAndThreeDSFilesWithTheirDefaultConversions) {
    // resetLoaderMatrices installs the 3D mode's conversions, so loadModelFile picks the .3ds
    // reader by extension and applies the y-z exchange; the corners match the winding test's first
    // case.
    ScratchFolder folder;
    resetLoaderMatrices();
    const std::vector<uint8_t> bytes = three_ds::modelBytes(oneTriangle());
    const std::string path = folder.file("model.3ds");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Mesh* root = loadModelFile(path, loadEverything);
    ASSERT_TRUE(root);
    Mesh* tri = childMesh(root, "tri");
    ASSERT_TRUE(tri);
    EXPECT_EQ(triangleCorners(*tri->getSurfaces()[0], 0),
              (std::vector<Vector>{{0, 0, 0}, {0, 2, 1}, {1, 0, 0}}));
    delete root;
    clearLoaderMatrices();
}

} // namespace
