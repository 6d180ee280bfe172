/*
 * Tests the .x reader with files built by the x_files fixture, mostly written as text through
 * load. The tests cover text and binary forms giving identical geometry, quads split into
 * triangles and mirrored, materials made into brushes, and animation keys posing the frames they
 * name, with and without a conversion. They also cover the two flags, the order of keys and meshes
 * at the top level, vertex details that cover only some vertices, and unreadable input. Every root
 * read is deleted.
 */
#include "model_reading.h"

#include "x_files.h"

#include "scene3d/animation/animation.h"
#include "scene3d/loaders/model_loading.h"
#include "scene3d/loaders/x_file_reader.h"

#include <cmath>
#include <cstring>

namespace {

// Four rows of four, with the translation in the last row's first three numbers, as the (4, 5, 6)
// of animatedArm's matrix shows.
const std::array<float, 16> identityRows = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Negates x: a mirror, so triangles change corner order and turns change sense.
const Transform mirrorX(Matrix({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {});

// Four corners in one face, plus optional child objects such as material lists or per-vertex data.
XObjectSpec quadMesh(std::vector<XObjectSpec> children = {}) {
    return xMesh("quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}},
                 std::move(children));
}

XFileSpec fileOf(std::vector<XObjectSpec> objects) {
    XFileSpec file;
    file.objects = std::move(objects);
    return file;
}

class XFileReading : public ModelReading {
protected:
    // Writes the file as text to model.x, overwriting the last one; the default conversion is the
    // identity.
    Mesh* load(const XFileSpec& file, const Transform& conversion = Transform(), int flags = 0) {
        return read(reader_, xTextFile(file), "model.x", conversion, flags);
    }

    XFileReader& reader_ = xFileReader;
};

// Every surface's brush colour, vertices and triangles, byte for byte, of a tree.
std::vector<uint8_t> geometryBytes(Entity* entity) {
    std::vector<uint8_t> bytes;
    // Copies raw memory: the three floats starting at red, then every Vertex and Triangle whole,
    // so two trees match only if each of these is identical.
    auto append = [&](const void* data, size_t size) {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
    };
    if (Mesh* mesh = entity->getModel() ? entity->getModel()->getMesh() : nullptr) {
        for (const Surface* surface : mesh->getSurfaces()) {
            append(&surface->getBrush().getRenderState().red, 3 * sizeof(float));
            for (int v = 0; v < surface->vertexCount(); ++v)
                append(&surface->vertex(v), sizeof(Surface::Vertex));
            for (int t = 0; t < surface->triangleCount(); ++t)
                append(&surface->triangle(t), sizeof(Surface::Triangle));
        }
    }
    // Children come after their parent, depth first, so two trees also need their surfaces in the
    // same order to compare equal.
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling()) {
        const std::vector<uint8_t> more = geometryBytes(child);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

TEST_F(XFileReading, EquivalentTextAndBinaryFilesGiveIdenticalMeshes) {
    const XObjectSpec red = xMaterial("red", {1, 0, 0, 1}, 5, {1, 1, 1}, {0, 0, 0}, {});
    const XFileSpec file = fileOf(
        {red,
         xFrame("body",
                {xFrameTransformMatrix(identityRows),
                 quadMesh({
                     xMeshMaterialList(1, {0}, {xReference("red")}),
                     xMeshTextureCoords({{0, 0}, {0.5f, 0}, {0.5f, 0.25f}, {0, 0.25f}}),
                     xMeshNormals({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}}, {{0, 1, 2, 3}}),
                     xMeshVertexColors({{0, {1, 0.5f, 0, 1}},
                                        {1, {0, 1, 0, 1}},
                                        {2, {0, 0, 1, 1}},
                                        {3, {1, 1, 1, 1}}}),
                 })})});
    Mesh* text = read(reader_, xTextFile(file), "text.x", Transform(), 0);
    ASSERT_TRUE(text);
    const std::vector<uint8_t> expected = geometryBytes(text);
    // Ensures the text file gave more than four vertices' worth of bytes, so an empty tree cannot
    // pass.
    EXPECT_GT(expected.size(), 4 * sizeof(Surface::Vertex));
    for (int floatBits : {32, 64}) {
        SCOPED_TRACE(floatBits);
        Mesh* binary = read(reader_, xBinaryFile(file, floatBits), "binary.x", Transform(), 0);
        ASSERT_TRUE(binary);
        EXPECT_EQ(geometryBytes(binary), expected);
        delete binary;
    }
    delete text;
}

// The face 0, 1, 2, 3 is split as a fan from corner 0 into (0, 1, 2) and (0, 2, 3). Mirrored, each
// x is negated and each triangle's last two corners swap, giving (0, 2, 1) and (0, 3, 2) in the
// file's numbering.
TEST_F(XFileReading, AQuadIsAFanOfTrianglesMirroredWithTheConversion) {
    struct Case {
        const char* name;
        Transform conversion;
        std::vector<std::vector<Vector>> triangles;
    };
    const Case cases[] = {
        {"as stored",
         Transform(),
         {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
        {"mirrored in x",
         mirrorX,
         {{{0, 0, 0}, {-1, 1, 0}, {-1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* root = load(fileOf({quadMesh()}), c.conversion);
        ASSERT_TRUE(root);
        ASSERT_EQ(root->getSurfaces().size(), 1u);
        const Surface& surface = *root->getSurfaces()[0];
        ASSERT_EQ(surface.triangleCount(), 2);
        for (int t = 0; t < 2; ++t) EXPECT_EQ(triangleCorners(surface, t), c.triangles[t]);
        delete root;
    }
}

TEST_F(XFileReading, MaterialsBecomeBrushesOfTheFacesThatNameThem) {
    const XObjectSpec clear = xMaterial("clear", {0, 1, 0, 0}, 5, {1, 1, 1}, {0, 0, 0}, {});
    const XObjectSpec glass = xMaterial("glass", {0, 0, 1, 0.5f}, 5, {1, 1, 1}, {0, 0, 0}, {});
    const XObjectSpec skin = xMaterial("skin", {0.2f, 0.2f, 0.2f, 1}, 5, {1, 1, 1}, {0, 0, 0},
                                       {xTextureFilename("skin.bmp")});
    const XObjectSpec mesh =
        xMesh("three", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}},
              {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {4, 9, 0}, {1, 2}},
              {xMeshMaterialList(3, {0, 1, 2, 0, 0}, {xReference("clear"), glass, skin})});
    // Faces 0, 1 and 2 use clear (through a reference to the top-level object), glass and skin.
    // Faces 3 and 4 are skipped, so clear's surface gets no second triangle.
    Mesh* root = load(fileOf({clear, mesh}));
    ASSERT_TRUE(root);
    // The face naming vertex 9 and the two-corner face are skipped.
    ASSERT_EQ(root->getSurfaces().size(), 3u);
    struct Expected {
        float red, green, blue, alpha;
    };
    // Clear's alpha of 0 is expected as 1 and glass keeps 0.5; skin, which has a texture, is
    // expected white, not its 0.2 grey.
    const Expected expected[] = {{0, 1, 0, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 1}};
    int triangles = 0;
    for (const Expected& e : expected) {
        bool found = false;
        for (const Surface* surface : root->getSurfaces()) {
            const RenderState& state = surface->getBrush().getRenderState();
            if (state.red != e.red || state.green != e.green || state.blue != e.blue) continue;
            found = true;
            EXPECT_FLOAT_EQ(state.alpha, e.alpha);
            EXPECT_EQ(surface->triangleCount(), 1);
            triangles += surface->triangleCount();
        }
        EXPECT_TRUE(found) << e.red << " " << e.green << " " << e.blue;
    }
    EXPECT_EQ(triangles, 3);
    delete root;
}

// A frame holding a move to (4, 5, 6), the quad and a child frame, with an animation set on that
// frame. By the tests, key type 0 turns, 1 scales and 2 moves. The position keys run to frame 30,
// which gives the length, and the tests expect the two-number key to leave the first position
// track in force.
XFileSpec animatedArm(const std::string& frameName) {
    const std::array<float, 16> moved = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    const float half = 3.14159265f / 4; // a quarter turn about z
    return fileOf({
        xFrame(frameName, {xFrameTransformMatrix(moved), quadMesh(),
                           xFrame("hand", {xFrameTransformMatrix(identityRows)})}),
        xAnimationSet(
            "wave",
            {xAnimation("",
                        {
                            xReference(frameName),
                            xAnimationKey(0, {{0, {1, 0, 0, 0}},
                                              {10, {std::cos(half), 0, 0, std::sin(half)}}}),
                            xAnimationKey(1, {{0, {1, 1, 1}}, {10, {-2, 2, -3}}}),
                            xAnimationKey(2, {{0, {4, 5, 6}}, {30, {7, 8, 9}}}),
                            xAnimationKey(2, {{5, {1, 2}}}),
                        })}),
    });
}

// The frame's pose at a time, from the root's animator.
struct Pose {
    Vector position, scale;
    Quat rotation;
};

// Sets the animator's time first, so the frame's local position, scale and rotation are those of
// that moment.
Pose poseAt(Mesh* root, Entity* frame, float time) {
    root->getAnimator()->setTime(time, 0);
    return {frame->getLocalPosition(), frame->getLocalScale(), frame->getLocalRotation()};
}

TEST_F(XFileReading, AnimationKeysPoseTheFramesTheyName) {
    // Names of 80 characters and more keep everything their frames hold.
    for (const std::string& name : {std::string("arm"), std::string(100, 'a')}) {
        SCOPED_TRACE(name.size());
        Mesh* root = load(animatedArm(name));
        ASSERT_TRUE(root);
        Mesh* arm = childMesh(root, name);
        ASSERT_TRUE(arm);
        EXPECT_TRUE(near(arm->getLocalPosition(), {4, 5, 6}));
        EXPECT_EQ(arm->getSurfaces().size(), 1u);
        EXPECT_TRUE(childMesh(arm, "hand"));
        Animator* animator = root->getAnimator();
        ASSERT_TRUE(animator);
        EXPECT_EQ(sequenceLength(root), 30);
        const Pose end = poseAt(root, arm, 10);
        EXPECT_TRUE(sameRotation(end.rotation,
                                 {std::cos(3.14159265f / 4), 0, 0, std::sin(3.14159265f / 4)}));
        // Negative scale components are made positive.
        EXPECT_TRUE(near(end.scale, {2, 2, 3}));
        // Halfway from (4, 5, 6) at frame 0 to (7, 8, 9) at frame 30.
        EXPECT_TRUE(near(poseAt(root, arm, 15).position, {5.5f, 6.5f, 7.5f}));
        delete root;
    }
}

TEST_F(XFileReading, ConvertedKeysFollowTheConversion) {
    Mesh* root = load(animatedArm("arm"), mirrorX);
    ASSERT_TRUE(root);
    Mesh* arm = childMesh(root, "arm");
    // Mirroring in x negates x in the rest position and in every position key, and the z part of
    // each turn; the scale stays (2, 2, 3).
    EXPECT_TRUE(near(arm->getLocalPosition(), {-4, 5, 6}));
    const Pose end = poseAt(root, arm, 10);
    // Mirrored in x, a turn about z turns the other way.
    EXPECT_TRUE(
        sameRotation(end.rotation, {std::cos(3.14159265f / 4), 0, 0, -std::sin(3.14159265f / 4)}));
    EXPECT_TRUE(near(end.scale, {2, 2, 3}));
    EXPECT_TRUE(near(poseAt(root, arm, 15).position, {-5.5f, 6.5f, 7.5f}));
    delete root;
}

TEST_F(XFileReading, FlagsLeaveOutAnimationOrGeometry) {
    Mesh* staticMesh = load(animatedArm("arm"), Transform(), 1);
    ASSERT_TRUE(staticMesh);
    EXPECT_EQ(staticMesh->getAnimator(), nullptr);
    EXPECT_EQ(childMesh(staticMesh, "arm")->getSurfaces().size(), 1u);
    delete staticMesh;

    // Flag 2 drops the quad's surfaces but keeps the animator, whose track still puts the arm
    // halfway at frame 15.
    Mesh* animation = load(animatedArm("arm"), Transform(), 2);
    ASSERT_TRUE(animation);
    Mesh* arm = childMesh(animation, "arm");
    EXPECT_TRUE(arm->getSurfaces().empty());
    ASSERT_TRUE(animation->getAnimator());
    EXPECT_TRUE(near(poseAt(animation, arm, 15).position, {5.5f, 6.5f, 7.5f}));
    delete animation;
}

TEST_F(XFileReading, ATopLevelMeshLandsInTheRootAndKeysNeedTheirFrameFirst) {
    XFileSpec file = animatedArm("arm");
    // The swap puts the animation set before the frame it names, and the extra quad is a mesh at
    // the top level. The mesh becomes the root's one surface. The keys, read before their frame
    // exists, are left out, so the animator has length 0.
    std::swap(file.objects[0], file.objects[1]);
    file.objects.push_back(quadMesh());
    Mesh* root = load(file);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getSurfaces().size(), 1u);
    ASSERT_TRUE(root->getAnimator());
    EXPECT_EQ(sequenceLength(root), 0);
    delete root;
}

TEST_F(XFileReading, VertexDetailsApplyOnlyWhenTheyCoverEveryVertex) {
    // One texture coordinate for four vertices is ignored, leaving u at 0, while the colours and
    // normals cover all four. Normals of length 2 come out as the unit (0, 0, 1).
    const XFileSpec file = fileOf({quadMesh({
        xMeshTextureCoords({{0.5f, 0.5f}}),
        xMeshVertexColors(
            {{0, {1, 0.5f, 0, 0}}, {1, {2, -1, 0, 1}}, {2, {0, 0, 0, 1}}, {3, {0, 0, 1, 1}}}),
        xMeshNormals({{0, 0, 2}, {0, 0, 2}, {0, 0, 2}, {0, 0, 2}}, {{0, 1, 2, 3}}),
    })});
    Mesh* root = load(file);
    ASSERT_TRUE(root);
    const Surface& surface = *root->getSurfaces()[0];
    ASSERT_EQ(surface.vertexCount(), 4);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(surface.vertex(v).texCoords[0][0], 0);
        EXPECT_TRUE(near(surface.normal(v), {0, 0, 1}));
    }
    // The top byte is FF whatever alpha was given, 0.5 becomes 7F, and the out-of-range 2 and -1
    // are clamped to FF and 00.
    EXPECT_EQ(surface.vertex(0).color, 0xFFFF7F00u);
    EXPECT_EQ(surface.vertex(1).color, 0xFFFF0000u);
    delete root;
}

TEST_F(XFileReading, AFileThatCannotBeParsedLoadsNothing) {
    const std::vector<uint8_t> text = xTextFile(fileOf({quadMesh()}));
    // Dropping the last four bytes leaves the text unparseable; that, and a missing path, both
    // give null.
    EXPECT_EQ(read(reader_, {text.begin(), text.end() - 4}, "cut.x", Transform(), 0), nullptr);
    EXPECT_EQ(reader_.load(folder_.file("missing.x"), Transform(), 0), nullptr);
}

TEST_F(XFileReading, LoadModelFileTakesXFilesWithTheIdentity) {
    // The default table gives "x" the identity, so the binary file's first triangle keeps the
    // file's corners and order; the table is cleared at the end.
    resetLoaderMatrices();
    const std::vector<uint8_t> bytes = xBinaryFile(fileOf({quadMesh()}));
    const std::string path = folder_.file("model.x");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Mesh* root = loadModelFile(path, loadEverything);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getSurfaces().size(), 1u);
    EXPECT_EQ(triangleCorners(*root->getSurfaces()[0], 0),
              (std::vector<Vector>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    delete root;
    clearLoaderMatrices();
}

} // namespace
