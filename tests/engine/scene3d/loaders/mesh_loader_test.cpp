// The mesh builder: bone weights, surfaces per brush, vertex copies, nested builds.

#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Surface::Vertex vertexAt(float x, float y, float z) {
    // Starts from the defaults newVertex gives, so only the position differs from a fresh vertex.
    Surface::Vertex vertex = MeshLoader::newVertex();
    vertex.coords[0] = x;
    vertex.coords[1] = y;
    vertex.coords[2] = z;
    return vertex;
}

// The bone list of a vertex, up to its end marker.
struct Bone {
    int index;
    float weight;
};
std::vector<Bone> bonesOf(const Surface::Vertex& vertex) {
    std::vector<Bone> bones;
    // Stops after four slots or at the first 0xff index, so a vertex with four bones has no end
    // marker and one without bones gives an empty list.
    for (int slot = 0; slot < 4 && vertex.bones[slot] != 0xff; ++slot)
        bones.push_back({vertex.bones[slot], vertex.weights[slot]});
    return bones;
}

// bones[0] holding the 0xff end marker means a new vertex has no bones.
TEST(MeshLoader, ANewVertexIsWhiteWithoutNormalCoordinatesOrBones) {
    const Surface::Vertex vertex = MeshLoader::newVertex();
    for (float n : vertex.normal) EXPECT_EQ(n, 0);
    EXPECT_EQ(vertex.color, 0xffffffffu);
    for (const auto& set : vertex.texCoords) EXPECT_EQ(set[0] + set[1], 0);
    EXPECT_EQ(vertex.bones[0], 0xff);
}

TEST(MeshLoader, BoneWeightsStaySortedLargestFirstAndKeepTheFourLargest) {
    struct Case {
        const char* name;
        std::vector<Bone> added;
        std::vector<Bone> kept; // before end
    };
    // A fifth weight replaces the smallest only when it is larger, so a tie with 0.2 is dropped;
    // 0x107 keeps only its low 8 bits and is stored as bone 7.
    const Case cases[] = {
        {"an equal weight goes after the one there",
         {{1, 0.5f}, {2, 0.5f}},
         {{1, 0.5f}, {2, 0.5f}}},
        {"a larger weight goes in front", {{1, 0.2f}, {2, 0.7f}}, {{2, 0.7f}, {1, 0.2f}}},
        {"five weights keep the four largest",
         {{1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.4f}, {5, 0.5f}},
         {{5, 0.5f}, {4, 0.4f}, {3, 0.3f}, {2, 0.2f}}},
        {"a fifth weight no larger than all four is dropped",
         {{1, 0.4f}, {2, 0.3f}, {3, 0.3f}, {4, 0.2f}, {5, 0.2f}},
         {{1, 0.4f}, {2, 0.3f}, {3, 0.3f}, {4, 0.2f}}},
        {"the bone index keeps its low 8 bits", {{0x107, 1}}, {{7, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a build of its own, ended with nullptr so no mesh is made.
        MeshLoader::begin();
        MeshLoader::addVertex(MeshLoader::newVertex());
        for (const Bone& bone : c.added) MeshLoader::addBoneWeight(0, bone.weight, bone.index);
        const std::vector<Bone> kept = bonesOf(MeshLoader::vertex(0));
        ASSERT_EQ(kept.size(), c.kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].index, c.kept[i].index) << "slot " << i;
            EXPECT_FLOAT_EQ(kept[i].weight, c.kept[i].weight) << "slot " << i;
        }
        MeshLoader::end(nullptr);
    }
    // Every begin above was matched by an end.
    EXPECT_EQ(MeshLoader::openBuilds(), 0);
}

TEST(MeshLoader, AWeightForAVertexOutsideTheBuildIsIgnored) {
    MeshLoader::begin();
    MeshLoader::addVertex(MeshLoader::newVertex());
    // Index 1 is one past the single vertex and -1 is below it; neither writes a bone.
    MeshLoader::addBoneWeight(1, 0.5f, 1);
    MeshLoader::addBoneWeight(-1, 0.5f, 1);
    EXPECT_EQ(MeshLoader::vertex(0).bones[0], 0xff);
    MeshLoader::end(nullptr);
}

TEST(MeshLoader, EndScalesTheKeptWeightsToSumToOne) {
    MeshLoader::begin();
    MeshLoader::addVertex(vertexAt(0, 0, 0));
    MeshLoader::addVertex(vertexAt(1, 0, 0));
    MeshLoader::addVertex(vertexAt(0, 1, 0));
    // Vertex 0 gets five weights for bone 1; 0.1 is dropped, and the kept 0.5, 0.4, 0.3 and 0.2
    // sum to 1.4.
    for (float weight : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}) MeshLoader::addBoneWeight(0, weight, 1);
    MeshLoader::addBoneWeight(1, 3, 2);
    MeshLoader::addTriangle(0, 1, 2, Brush());
    Mesh mesh;
    MeshLoader::end(&mesh);
    ASSERT_EQ(mesh.getSurfaces().size(), 1u);
    const Surface& surface = *mesh.getSurfaces()[0];
    const std::vector<Bone> first = bonesOf(surface.vertex(0));
    ASSERT_EQ(first.size(), 4u);
    // End divides each kept weight by their sum: 0.5 / 1.4 ≈ 0.357 first and 0.2 / 1.4 ≈ 0.143
    // last.
    EXPECT_FLOAT_EQ(first[0].weight, 0.5f / 1.4f);
    EXPECT_FLOAT_EQ(first[3].weight, 0.2f / 1.4f);
    const std::vector<Bone> second = bonesOf(surface.vertex(1));
    ASSERT_EQ(second.size(), 1u);
    // A single weight of 3 scales to 1, and a vertex without bones stays empty.
    EXPECT_FLOAT_EQ(second[0].weight, 1);
    EXPECT_TRUE(bonesOf(surface.vertex(2)).empty());
}

TEST(MeshLoader, BrushesThatRenderAlikeShareOneSurface) {
    Brush red, otherRed, blue;
    red.setColor(1, 0, 0);
    otherRed.setColor(1, 0, 0);
    blue.setColor(0, 0, 1);
    MeshLoader::begin();
    for (int i = 0; i < 4; ++i) MeshLoader::addVertex(vertexAt(float(i), 0, 0));
    MeshLoader::addTriangle(0, 1, 2, red);
    MeshLoader::addTriangle(1, 2, 3, blue);
    // otherRed is a separate brush with red's colour, so its triangle joins red's surface.
    MeshLoader::addTriangle(2, 3, 0, otherRed);
    Mesh mesh;
    MeshLoader::end(&mesh);
    ASSERT_EQ(mesh.getSurfaces().size(), 2u);
    int redTriangles = 0, blueTriangles = 0;
    for (const Surface* surface : mesh.getSurfaces()) {
        // Brushes count as equal when neither orders before the other, the only comparison relied
        // on here.
        if (!(surface->getBrush() < red) && !(red < surface->getBrush()))
            redTriangles = surface->triangleCount();
        else
            blueTriangles = surface->triangleCount();
    }
    EXPECT_EQ(redTriangles, 2);
    EXPECT_EQ(blueTriangles, 1);
}

TEST(MeshLoader, EachSurfaceGetsTheVerticesItsTrianglesUseInTheOrderFirstUsed) {
    Brush blue;
    blue.setColor(0, 0, 1);
    MeshLoader::begin();
    for (int i = 0; i < 6; ++i) MeshLoader::addVertex(vertexAt(float(i), 0, 0));
    MeshLoader::addTriangle(4, 2, 0, Brush());
    MeshLoader::addTriangle(2, 4, 5, Brush());
    MeshLoader::addTriangle(2, 3, 4, blue);
    Mesh mesh;
    // The mesh already has a default-brush surface with one vertex at x 9, and the build appends
    // to it.
    mesh.createSurface(Brush())->addVertex(9, 9, 9, 0, 0);
    MeshLoader::end(&mesh);
    ASSERT_EQ(mesh.getSurfaces().size(), 2u);

    const Surface& plain = *mesh.getSurfaces()[0];
    ASSERT_EQ(plain.vertexCount(), 5) << "the surface's own vertex stays in front; 1 and 3 unused";
    // The default-brush triangles use 4, 2, 0 and then 5, after the existing 9; vertices 1 and 3
    // are never used by them.
    const float xs[] = {9, 4, 2, 0, 5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(plain.vertex(i).coords[0], xs[i]) << i;
    ASSERT_EQ(plain.triangleCount(), 2);
    // Indices follow the surface's own numbering: build vertex 4 is 1 and 0 is 3, and in the
    // second triangle 2 is 2 and 5 is 4.
    EXPECT_EQ(plain.triangle(0).verts[0], 1);
    EXPECT_EQ(plain.triangle(0).verts[2], 3);
    EXPECT_EQ(plain.triangle(1).verts[0], 2);
    EXPECT_EQ(plain.triangle(1).verts[2], 4);

    const Surface& coloured = *mesh.getSurfaces()[1];
    EXPECT_EQ(coloured.vertexCount(), 3) << "vertices 2 and 4 are copied into each surface";
}

TEST(MeshLoader, ATriangleNamingAVertexTheBuildLacksIsDropped) {
    MeshLoader::begin();
    for (int i = 0; i < 3; ++i) MeshLoader::addVertex(vertexAt(float(i), 0, 0));
    // Index 3 is one past the three vertices and -1 is below them; both triangles are dropped and
    // only the third is built.
    MeshLoader::addTriangle(0, 1, 3, Brush());
    MeshLoader::addTriangle(0, -1, 2, Brush());
    MeshLoader::addTriangle(0, 1, 2, Brush());
    Mesh mesh;
    MeshLoader::end(&mesh);
    ASSERT_EQ(mesh.getSurfaces().size(), 1u);
    EXPECT_EQ(mesh.getSurfaces()[0]->triangleCount(), 1);
    EXPECT_EQ(mesh.getSurfaces()[0]->vertexCount(), 3);
}

TEST(MeshLoader, ASurfaceFullForSixteenBitIndicesContinuesInANewOne) {
    MeshLoader::begin();
    // 21846 triangles use 65538 vertices, more than 16-bit indices reach, so the first surface
    // takes 21845 triangles (65535 vertices) and the second the last one.
    const int triangles = 0x10000 / 3 + 1;
    for (int i = 0; i < triangles * 3; ++i) MeshLoader::addVertex(vertexAt(float(i), 0, 0));
    for (int t = 0; t < triangles; ++t)
        MeshLoader::addTriangle(3 * t, 3 * t + 1, 3 * t + 2, Brush());
    Mesh mesh;
    MeshLoader::end(&mesh);
    ASSERT_EQ(mesh.getSurfaces().size(), 2u);
    const Surface& second = *mesh.getSurfaces()[1];
    ASSERT_EQ(second.triangleCount(), 1);
    // The second surface's last corner is the build's last vertex, at x 65537.
    EXPECT_EQ(second.vertex(second.triangle(0).verts[2]).coords[0], float(triangles * 3 - 1));
}

TEST(MeshLoader, BuildsNestAndEndReturnsToTheOneBefore) {
    MeshLoader::begin();
    MeshLoader::addVertex(vertexAt(1, 0, 0));
    MeshLoader::begin();
    // An inner begin starts with no vertices of its own.
    EXPECT_EQ(MeshLoader::vertexCount(), 0);
    EXPECT_EQ(MeshLoader::openBuilds(), 2);
    MeshLoader::addVertex(vertexAt(2, 0, 0));
    MeshLoader::addVertex(vertexAt(2, 1, 0));
    MeshLoader::end(nullptr);
    // Ending the inner build brings back the outer one with its single vertex at x 1.
    EXPECT_EQ(MeshLoader::vertexCount(), 1);
    EXPECT_EQ(MeshLoader::vertex(0).coords[0], 1);
    MeshLoader::end(nullptr);
    EXPECT_EQ(MeshLoader::openBuilds(), 0);
}

} // namespace
