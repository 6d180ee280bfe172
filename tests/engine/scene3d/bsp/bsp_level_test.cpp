// BSP levels that the tests write, loaded by LoadBSP on a 3D mode whose device records
// instead of drawing: what the level holds after loading, the levels it refuses, the
// lighting switch and the faces a camera draws.

#include "bsp_test_support.h"
#include "image_files.h"
#include "scene3d/device/gx_mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;

namespace {

// The minimal level loads with gamma 0 into one textured group without a lightmap. It has one face
// record covering vertices 0 to 2 and triangle 0, under a root with two leafs.
TEST_F(BSPLevelTest, AMinimalLevelLoadsIntoOneGroupOfOneFace) {
    withLoaded(minimalBspLevel(), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        EXPECT_EQ(take(call<RuntimeString*>("EntityClass", bsp)), "BSP");
        const BSPRep& rep = repOf(bsp);
        ASSERT_EQ(rep.groups().size(), 1u);
        EXPECT_EQ(rep.groups()[0]->texture, 0);
        EXPECT_EQ(rep.groups()[0]->lightmap, -1);
        ASSERT_EQ(rep.faces().size(), 1u);
        const BSPFace& face = *rep.faces()[0];
        EXPECT_EQ(face.group, rep.groups()[0].get());
        EXPECT_EQ(std::vector<int>({face.firstVert, face.vertCount, face.firstTri, face.triCount}),
                  std::vector<int>({0, 3, 0, 1}));
        EXPECT_EQ(rep.textures().size(), 1u);
        EXPECT_EQ(rep.textures()[0].getCoords(), 1);
        // The vis data has one byte per cluster row, and 0x1 sets cluster 0's own bit, so that
        // cluster sees itself.
        EXPECT_EQ(rep.visBytesPerCluster(), 1);
        EXPECT_EQ(rep.visData(), std::vector<uint8_t>({0x1}));
        EXPECT_EQ(collisionTriangles(rep), 1u);

        // The node's plane x = 0 of the file is z = 0 here, facing +z; leaf 0 lies in front.
        const BSPNode& root = *rep.root();
        // File axes map (x, y, z) to (-y, z, x). The file normal +x therefore becomes +z, and file
        // (10, 10, 0) becomes (-10, 0, 10).
        EXPECT_FLOAT_EQ(root.plane.n.z, 1);
        EXPECT_FLOAT_EQ(root.plane.n.x, 0);
        ASSERT_TRUE(root.leafs[0] && root.leafs[1]);
        EXPECT_EQ(root.leafs[0]->cluster, 0);
        EXPECT_THAT(root.leafs[0]->faces, ElementsAre(rep.faces()[0].get()));
        EXPECT_TRUE(root.leafs[1]->faces.empty());
        EXPECT_FLOAT_EQ(root.leafs[0]->box.minimum.z, 0);
        EXPECT_FLOAT_EQ(root.leafs[0]->box.maximum.z, 64);

        // File (10, 10, 0) is (-10, 0, 10) here; colours are opaque.
        gxMesh* mesh = rep.groups()[0]->mesh;
        ASSERT_NE(mesh, nullptr);
        // The vertex is read through a lock on the group's mesh, which the unlock below releases
        // before the lambda ends.
        const DeviceVertex& vertex = mesh->lock(false)[1];
        EXPECT_EQ(std::vector<float>({vertex.x, vertex.y, vertex.z}),
                  std::vector<float>({-10, 0, 10}));
        EXPECT_EQ(vertex.diffuse, 0xffffffffu);
        mesh->unlock();
    });
}

// Leaf 1 is redefined to list leaf face 0 as well, so both leafs name the single face. The loader
// keeps one record and adds its triangle to collision once.
TEST_F(BSPLevelTest, AFaceListedByTwoLeafsKeepsOneRecordAndCollidesOnce) {
    BspLevelSpec level = minimalBspLevel();
    level.leafs[1] = {0, {-64, -64, -64}, {0, 64, 64}, 0, 1};
    withLoaded(level, 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        const BSPRep& rep = repOf(bsp);
        ASSERT_EQ(rep.faces().size(), 1u);
        EXPECT_THAT(rep.root()->leafs[0]->faces, ElementsAre(rep.faces()[0].get()));
        EXPECT_THAT(rep.root()->leafs[1]->faces, ElementsAre(rep.faces()[0].get()));
        EXPECT_EQ(collisionTriangles(rep), 1u);
    });
}

// Which faces are drawn (get a record) and which collide, listed by both leafs.
TEST_F(BSPLevelTest, ContentsFlagsAndTypeDecideWhetherAFaceIsDrawnOrCollides) {
    // records is the face count expected in the rep and in each leaf's list, and triangles is the
    // collision triangle count. Each case edits texture 0's contents and flags and face 0's type,
    // mesh vertex count and texture.
    struct Case {
        const char* what;
        int contents, flags, type, meshVertexCount, texture;
        size_t records, triangles;
    };
    const Case cases[] = {
        {"solid polygon", 1, 0, BspLevelSpec::polygon, 3, 0, 1, 1},
        {"solid mesh", 1, 0, BspLevelSpec::mesh, 3, 0, 1, 1},
        {"no texture is drawn", 0, 0, BspLevelSpec::polygon, 3, -1, 1, 1},
        {"water without solid contents", 0x20, 0, BspLevelSpec::polygon, 3, 0, 0, 0},
        {"flag 0x80 collides only", 1, 0x80, BspLevelSpec::polygon, 3, 0, 0, 1},
        {"flag 0x04 collides only", 1, 0x04, BspLevelSpec::polygon, 3, 0, 0, 1},
        {"billboard", 1, 0, BspLevelSpec::billboard, 3, 0, 0, 0},
        {"mesh vertices not in threes", 1, 0, BspLevelSpec::polygon, 2, 0, 0, 0},
    };
    // Every case starts from the minimal level with both leafs listing the face, so a face that
    // gets drawn appears once in each leaf.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BspLevelSpec level = minimalBspLevel();
        level.leafs[1] = {0, {-64, -64, -64}, {0, 64, 64}, 0, 1};
        level.textures[0].contents = c.contents;
        level.textures[0].flags = c.flags;
        level.faces[0].type = c.type;
        level.faces[0].meshVertexCount = c.meshVertexCount;
        level.faces[0].texture = c.texture;
        withLoaded(level, 0, [&](int bsp) {
            ASSERT_NE(bsp, 0);
            const BSPRep& rep = repOf(bsp);
            EXPECT_EQ(rep.faces().size(), c.records);
            EXPECT_EQ(rep.root()->leafs[0]->faces.size(), c.records);
            EXPECT_EQ(rep.root()->leafs[1]->faces.size(), c.records);
            EXPECT_EQ(collisionTriangles(rep), c.triangles);
        });
    }
}

// A patch of width x height control points in the file's x-y plane, one unit apart from
// (10, 0), with the centre point raised by 8: here it lies in the x-z plane, x from 0 down
// and z from 10 up, raised along y.
BspLevelSpec patchLevel(int width, int height) {
    // Replaces the vertices with a row-major grid, where index is j * width + i, and turns face 0
    // into a patch over all width * height of them.
    BspLevelSpec level = minimalBspLevel();
    level.vertices.clear();
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            // For odd sizes this picks the exact middle point: (1, 1) in a 3 x 3 grid and (2, 1)
            // in a 5 x 3 grid.
            const bool centre = i == width / 2 && j == height / 2;
            level.vertices.push_back({{10.0f + i, static_cast<float>(j), centre ? 8.0f : 0.0f},
                                      {static_cast<float>(i), static_cast<float>(j)}});
        }
    level.faces[0] = {0, BspLevelSpec::patch, 0, width * height, 0, 0, -1, width, height};
    return level;
}

TEST_F(BSPLevelTest, APatchIsRefinedOnceForDrawingAndCurvedInPlaceForCollision) {
    withLoaded(patchLevel(3, 3), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        const BSPRep& rep = repOf(bsp);
        ASSERT_EQ(rep.faces().size(), 1u);
        // A 3 x 3 grid is one biquadratic piece. Drawing refines it to 5 x 5 vertices, which is 4
        // x 4 cells of two triangles, or 32. Collision keeps the 3 x 3 points, which is 2 x 2
        // cells, or 8 triangles.
        EXPECT_EQ(rep.faces()[0]->vertCount, 25);
        EXPECT_EQ(rep.faces()[0]->triCount, 32);
        EXPECT_EQ(collisionTriangles(rep), 8u);

        // The biquadratic surface of a raised centre control point c is c B(u) B(v), with
        // B(t) = 2t(1 - t): 8 / 4 at the middle, 8 * 3/8 * 1/2 a quarter along one edge.
        gxMesh* mesh = rep.groups()[0]->mesh;
        const DeviceVertex* grid = mesh->lock(false);
        // Grid indices are row * 5 + column. So 2 * 5 + 2 is the middle vertex, 2 * 5 + 1 is a
        // quarter along the middle row, and 0 is a corner.
        EXPECT_FLOAT_EQ(grid[2 * 5 + 2].y, 2);
        EXPECT_FLOAT_EQ(grid[2 * 5 + 1].y, 1.5f);
        EXPECT_FLOAT_EQ(grid[0].y, 0);
        // Column 1 of 5 covers control coordinates 0 to 2 in four steps, so its set 1 u is 2 / 4 =
        // 0.5.
        EXPECT_FLOAT_EQ(grid[2 * 5 + 1].u1, 0.5f) << "surface coordinates in set 1";
        mesh->unlock();
        const uint16_t* indices = mesh->getIndices();
        // These are the first cell's two triangles, with rows 5 indices apart.
        EXPECT_EQ(std::vector<int>(indices, indices + 6), std::vector<int>({0, 5, 1, 6, 1, 5}));

        // Collision has the curve point of the control grid, 8 / 4, where drawing has it.
        call("EntityPickMode", bsp, 2, 1);
        // The line runs from (-1, 10, 11) down 20 along y. Here x = -1 and z = 11 are file y = 1
        // and file x = 11, the centre control point, so the line meets the curved collision grid
        // at y = 2.
        EXPECT_EQ(call<int>("LinePick", -1.0f, 10.0f, 11.0f, 0.0f, -20.0f, 0.0f, 0.0f), bsp);
        EXPECT_NEAR(call<float>("PickedY"), 2, 1e-4);
        EXPECT_EQ(call<int>("PickedSurface"), 0);
        EXPECT_EQ(call<int>("PickedTriangle"), 0);
    });
    withLoaded(patchLevel(5, 3), 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        // 5 x 3 control points form two pieces side by side that share a column. Refined, that is
        // 2 * 4 + 1 = 9 columns by 5 rows, or 8 x 4 cells. Collision keeps 5 x 3 points, which is
        // 4 x 2 cells.
        EXPECT_EQ(repOf(bsp).faces()[0]->vertCount, 9 * 5);
        EXPECT_EQ(repOf(bsp).faces()[0]->triCount, 8 * 4 * 2);
        EXPECT_EQ(collisionTriangles(repOf(bsp)), 4u * 2 * 2);
    });
}

TEST_F(BSPLevelTest, LightmapsGoThroughTheGammaTable) {
    BspLevelSpec level = minimalBspLevel();
    // One 128 x 128 RGB lightmap is filled with 64. Byte 3 * 129 is the red of pixel 129, which is
    // (1, 1) in a 128-wide image.
    level.lightmaps = {BspLevelSpec::Lightmap(128 * 128 * 3, 64)};
    level.lightmaps[0][3 * 129] = 255;
    level.faces[0].lightmap = 0;
    // With gamma 0 the level 64 is stored as 0x40, and 0.5 raises it to 0x7f. A red of 255 stays
    // 0xff under both.
    for (const auto& [gammaAdj, expected] :
         std::vector<std::pair<float, uint32_t>>{{0.0f, 0x404040}, {0.5f, 0x7f7f7f}}) {
        SCOPED_TRACE(gammaAdj);
        withLoaded(level, gammaAdj, [&](int bsp) {
            ASSERT_NE(bsp, 0);
            const BSPRep& rep = repOf(bsp);
            ASSERT_EQ(rep.lightmaps().size(), 1u);
            const Texture& lightmap = rep.lightmaps()[0];
            EXPECT_EQ(lightmap.getBlend(), 3);
            EXPECT_EQ(lightmap.getCoords(), 0);
            gxCanvas* canvas = lightmap.getCanvas(0);
            ASSERT_NE(canvas, nullptr);
            EXPECT_EQ(canvas->getWidth(), 128);
            EXPECT_EQ(canvas->getPixel(0, 0) & 0xffffff, expected);
            EXPECT_EQ(canvas->getPixel(1, 1) & 0xffffff, 0xff4040 | (expected & 0xffff));
        });
    }
}

TEST_F(BSPLevelTest, LevelsThatAreNotSoundAreRefusedAndLeaveNoEntity) {
    struct Case {
        const char* what;
        void (*damage)(BspLevelSpec&);
    };
    // Each case damages one part of an otherwise loadable minimal level. Every case must make
    // LoadBSP return 0 and leave no entity behind.
    const Case cases[] = {
        {"magic", [](BspLevelSpec& l) { l.magic = "VBSP"; }},
        {"version", [](BspLevelSpec& l) { l.version = 47; }},
        {"no nodes", [](BspLevelSpec& l) { l.nodes.clear(); }},
        {"a node pointing back at its ancestor",
         [](BspLevelSpec& l) {
             // This adds node 1, whose first child is node 0, and points node 0's first child at
             // it, closing a loop.
             l.nodes.push_back({0, {0, -2}, {0, 0, 0}, {1, 1, 1}});
             l.nodes[0].children[0] = 1;
         }},
        {"a node pointing at itself", [](BspLevelSpec& l) { l.nodes[0].children[1] = 0; }},
        {"a plane outside its lump", [](BspLevelSpec& l) { l.nodes[0].plane = 1; }},
        {"a leaf outside its lump", [](BspLevelSpec& l) { l.nodes[0].children[1] = -3; }},
        {"leaf faces outside their lump", [](BspLevelSpec& l) { l.leafs[0].leafFaceCount = 2; }},
        {"a face outside its lump", [](BspLevelSpec& l) { l.leafFaces[0] = 1; }},
        {"a mesh vertex outside its lump", [](BspLevelSpec& l) { l.faces[0].firstMeshVertex = 1; }},
        {"a vertex outside its lump", [](BspLevelSpec& l) { l.meshVertices[2] = 3; }},
        {"a texture outside its lump", [](BspLevelSpec& l) { l.faces[0].texture = 1; }},
        {"vis rows beyond the lump", [](BspLevelSpec& l) { l.visClusters = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BspLevelSpec level = minimalBspLevel();
        c.damage(level);
        withLoaded(level, 0, [](int bsp) {
            EXPECT_EQ(bsp, 0);
            EXPECT_EQ(Entity::getFirstRoot(), nullptr);
        });
    }
}

// Levels compiled with their lightmaps kept outside the file have an empty lightmap lump
// and faces that still give lightmap indices: those faces are drawn without a lightmap.
TEST_F(BSPLevelTest, AFaceWhoseLightmapLiesPastTheLumpIsDrawnWithoutOne) {
    // The minimal level has no lightmaps, so index 0 is already past the lump and 7 is further
    // still.
    for (int index : {0, 7}) {
        SCOPED_TRACE(index);
        BspLevelSpec level = minimalBspLevel();
        level.faces[0].lightmap = index;
        withLoaded(level, 0, [](int bsp) {
            ASSERT_NE(bsp, 0);
            const BSPRep& rep = repOf(bsp);
            EXPECT_TRUE(rep.lightmaps().empty());
            ASSERT_EQ(rep.groups().size(), 1u);
            EXPECT_EQ(rep.groups()[0]->lightmap, -1);
            EXPECT_EQ(rep.faces().size(), 1u);
        });
    }
}

TEST_F(BSPLevelTest, AMissingFileOrALumpOutsideTheFileIsRefused) {
    // Lump 3's offset is read little-endian from bytes 32 to 35, and its length is rewritten at
    // bytes 36 to 39.
    std::vector<uint8_t> bytes = bspLevelBytes(minimalBspLevel());
    // Lump 3, the nodes, runs one byte past the end of the file.
    const uint32_t offset = bytes[32] | bytes[33] << 8 | bytes[34] << 16 | bytes[35] << 24;
    // This makes offset + length equal the file size + 1.
    const uint32_t length = static_cast<uint32_t>(bytes.size()) - offset + 1;
    for (int at = 0; at < 4; ++at) bytes[36 + at] = static_cast<uint8_t>(length >> 8 * at);
    std::ofstream(folder_.file("long.bsp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Both loads must return 0 whether or not the debugger runs: one file is too short and the
    // other is absent.
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        EXPECT_EQ(call<int>("LoadBSP", text(folder_.file("long.bsp")), 0.0f, 0), 0);
        EXPECT_EQ(call<int>("LoadBSP", text(folder_.file("missing.bsp")), 0.0f, 0), 0);
    });
}

TEST_F(BSPLevelTest, TexturesAreTriedAsTgaThenJpgInTheLevelsFolder) {
    // The name fills all 64 bytes without a NUL; the flags that follow are not part of it.
    const std::string longName(64, 'n');
    BspLevelSpec level = minimalBspLevel();
    // wall has both a .tga and a .jpg file and gets the .tga. floor has only a .jpg. The
    // 64-character name is matched without its flags, and absent has no file at all.
    level.textures = {{"wall"}, {"floor"}, {longName, 0x40}, {"absent"}};
    ASSERT_TRUE(writeTga(folder_.file("wall.tga"), filled(4, 4, 0xffff0000), false));
    ASSERT_TRUE(writePngRgba(folder_.file("wall.jpg"), filled(4, 4, 0xff00ff00)));
    ASSERT_TRUE(writePngRgba(folder_.file("floor.jpg"), filled(4, 4, 0xff00ff00)));
    ASSERT_TRUE(writeTga(folder_.file(longName + ".tga"), filled(4, 4, 0xff0000ff), false));
    withLoaded(level, 0, [](int bsp) {
        ASSERT_NE(bsp, 0);
        const std::vector<Texture>& textures = repOf(bsp).textures();
        ASSERT_EQ(textures.size(), 4u);
        EXPECT_THAT(textures[0].getCachedTexture().getName(), ::testing::EndsWith("wall.tga"));
        EXPECT_THAT(textures[1].getCachedTexture().getName(), ::testing::EndsWith("floor.jpg"));
        EXPECT_EQ(textures[2].getFrameCount(), 1);
        // A texture with no file loads with no frames but still takes coordinate set 1, like the
        // textures in the minimal level.
        EXPECT_EQ(textures[3].getFrameCount(), 0);
        EXPECT_EQ(textures[3].getCoords(), 1);
    });
}

} // namespace
