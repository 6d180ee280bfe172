/*
 * Checks the EB3D, .3ds and BMP writers by reading their bytes back with the separate ByteCursor
 * and chunk readers. Each model test builds a model, turns it into bytes, walks the chunk tree
 * from the outermost chunk down, and compares the tag or id sequence at each level. It then reads
 * each body's fields in order and checks that the cursor ends on the chunk's end, so no byte is
 * left unread. EB3D lengths leave out the 8-byte header, .3ds lengths include the 6-byte header,
 * and the walkers set ok to false if chunks do not tile their range exactly. BMP cases run over
 * several sizes with their padded row width.
 */
#include "chunk_readers.h"

#include "model_writers/bmp_writer.h"
#include "model_writers/eb3d_writer.h"
#include "model_writers/three_ds_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The tags of one level in order, so a whole level's layout is checked in a single comparison.
std::vector<std::string> tags(const std::vector<Eb3dChunk>& chunks) {
    std::vector<std::string> result;
    for (const Eb3dChunk& chunk : chunks) result.push_back(chunk.tag);
    return result;
}

// The next floats at the cursor.
void expectFloats(ByteCursor& cursor, const std::vector<float>& expected) {
    // Each read moves the cursor, so callers go on reading just past these floats.
    for (float value : expected) EXPECT_EQ(cursor.f32(), value);
}

// The ids of one level in order, used like tags for .3ds chunks.
std::vector<uint16_t> ids(const std::vector<ThreeDsChunk>& chunks) {
    std::vector<uint16_t> result;
    for (const ThreeDsChunk& chunk : chunks) result.push_back(chunk.id);
    return result;
}

// A model that uses every field: two textures, brushes with different slot counts, a
// mesh node with keys and an animation, and a bone below it.
eb3d::Model everyEb3dField() {
    eb3d::Model model;
    // The first texture fills the name, two ints and five floats; the second gives only the name
    // and two ints, and the test skips the rest as five default floats.
    model.textures = {{"skin.png", 0x10009, 3, 0.25f, -0.5f, 2, 4, 1.5f}, {"b", 1, 2}};
    eb3d::Brush red;
    red.name = "red";
    red.color = {1, 0, 0, 0.5f};
    red.shininess = 0.75f;
    red.blend = 3;
    red.fx = 17;
    // Red has two texture slots and plain has one, so the writer pads plain's list to two with -1.
    red.textureIds = {1, 0};
    eb3d::Brush plain;
    plain.name = "plain";
    plain.textureIds = {0};
    model.brushes = {red, plain};

    eb3d::VertexBlock block;
    // With normals, colours and two sets of two coordinates, each vertex is 3 + 3 + 4 + 2 * 2 = 14
    // floats.
    block.flags = eb3d::vertexNormals | eb3d::vertexColors;
    block.texCoordSets = 2;
    block.texCoordSetSize = 2;
    for (int i = 0; i < 3; ++i) {
        eb3d::Vertex vertex;
        // The vertices differ only in x (0, 1, 2), so the third vertex, read after skipping two,
        // starts 2, 2, 3.
        vertex.position = {float(i), 2, 3};
        vertex.normal = {0, 1, 0};
        vertex.color = {0.1f, 0.2f, 0.3f, 0.4f};
        vertex.texCoords = {0.5f, 0.25f, 1, 0};
        block.vertices.push_back(vertex);
    }
    eb3d::Node node;
    node.name = "body";
    node.position = {1, 2, 3};
    node.scale = {4, 5, 6};
    node.rotation = {0.5f, 0.5f, 0.5f, 0.5f};
    // The mesh's brush 1 is the first int of MESH; each triangle list's own brush (0, then -1) is
    // the first int of its TRIS body, followed by its indices.
    node.mesh = eb3d::Mesh{1, {block}, {{0, {{0, 1, 2}}}, {-1, {{2, 1, 0}, {0, 2, 1}}}}};
    eb3d::Key key;
    key.frame = 7;
    key.position = {9, 8, 7};
    key.rotation = {0, 1, 0, 0};
    // Two identical keys with position and rotation, whose combined flags the test reads back as
    // 5.
    node.keySets.push_back({eb3d::keyPosition | eb3d::keyRotation, {key, key}});
    // Read back as two ints and a float: 0, 160, 30.
    node.animation = eb3d::Animation{0, 160, 30};
    eb3d::Node bone;
    bone.name = "bone";
    // One weight, vertex 2 at 0.75, which makes the child's only sub-chunk BONE.
    bone.bone = std::vector<eb3d::BoneWeight>{{2, 0.75f}};
    node.children.push_back(bone);
    model.nodes.push_back(node);
    return model;
}

TEST(Eb3dWriter, WritesEveryChunkWithBodyLengthsAndRecordsInFormatOrder) {
    const std::vector<uint8_t> bytes = eb3d::modelBytes(everyEb3dField());
    const Eb3dChunk file = eb3dChunkAt(bytes, 0);
    EXPECT_EQ(file.tag, "EB3D");
    // The outer chunk's length must cover every byte the writer produced.
    ASSERT_EQ(file.end, bytes.size());
    ByteCursor header(bytes, file.body);
    // The version int opens the file body, so the top chunks start 4 bytes later.
    EXPECT_EQ(header.i32(), 1);

    bool ok = false;
    const std::vector<Eb3dChunk> top = eb3dChunks(bytes, file.body + 4, file.end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(tags(top), (std::vector<std::string>{"TEXS", "BRUS", "NODE"}));

    ByteCursor texs(bytes, top[0].body);
    EXPECT_EQ(texs.text(), "skin.png");
    EXPECT_EQ(texs.i32(), 0x10009);
    EXPECT_EQ(texs.i32(), 3);
    expectFloats(texs, {0.25f, -0.5f, 2.0f, 4.0f, 1.5f});
    EXPECT_EQ(texs.text(), "b");
    // Skips the second texture's two ints and five floats; landing on the chunk end proves nothing
    // else is written.
    texs.skip(4 * 2 + 4 * 5);
    EXPECT_EQ(texs.at(), top[0].end);

    // The slot count is the longest list; the shorter one is filled with -1.
    ByteCursor brus(bytes, top[1].body);
    // The slot count comes first in BRUS, before any brush.
    EXPECT_EQ(brus.i32(), 2);
    EXPECT_EQ(brus.text(), "red");
    expectFloats(brus, {1.0f, 0.0f, 0.0f, 0.5f, 0.75f});
    // Blend 3 and fx 17, then red's two texture ids.
    EXPECT_EQ(brus.i32(), 3);
    EXPECT_EQ(brus.i32(), 17);
    EXPECT_EQ(brus.i32(), 1);
    EXPECT_EQ(brus.i32(), 0);
    EXPECT_EQ(brus.text(), "plain");
    // Skips plain's default colour and shininess (five floats) and its blend and fx (two ints) to
    // reach its slots.
    brus.skip(4 * 5 + 4 * 2);
    EXPECT_EQ(brus.i32(), 0);
    EXPECT_EQ(brus.i32(), -1);
    EXPECT_EQ(brus.at(), top[1].end);

    ByteCursor node(bytes, top[2].body);
    EXPECT_EQ(node.text(), "body");
    // Position and scale, then the four rotation floats.
    expectFloats(node, {1, 2, 3, 4, 5, 6});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(node.f32(), 0.5f);
    const std::vector<Eb3dChunk> inNode = eb3dChunks(bytes, node.at(), top[2].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(tags(inNode), (std::vector<std::string>{"MESH", "KEYS", "ANIM", "NODE"}));

    ByteCursor mesh(bytes, inNode[0].body);
    // The mesh's brush id comes before its sub-chunks.
    EXPECT_EQ(mesh.i32(), 1);
    const std::vector<Eb3dChunk> inMesh = eb3dChunks(bytes, mesh.at(), inNode[0].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(tags(inMesh), (std::vector<std::string>{"VRTS", "TRIS", "TRIS"}));
    ByteCursor vrts(bytes, inMesh[0].body);
    // The vertex flags, read back as 3, then the set count 2 and the set size 2.
    EXPECT_EQ(vrts.i32(), 3);
    EXPECT_EQ(vrts.i32(), 2);
    EXPECT_EQ(vrts.i32(), 2);
    // Position, normal, colour and two sets of two coordinates: 14 floats a vertex.
    EXPECT_EQ(inMesh[0].end - vrts.at(), 3u * 14 * 4);
    // Skips two 14-float vertices to reach the third, whose x is 2.
    vrts.skip(14 * 4 * 2);
    expectFloats(vrts, {2, 2, 3, 0, 1, 0});
    expectFloats(vrts, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.25f, 1.0f, 0.0f});
    ByteCursor tris(bytes, inMesh[2].body);
    // The second TRIS list: brush -1, then its two triangles in the order given.
    EXPECT_EQ(tris.i32(), -1);
    for (int expected : {2, 1, 0, 0, 2, 1}) EXPECT_EQ(tris.i32(), expected);
    EXPECT_EQ(tris.at(), inMesh[2].end);

    // Frame, position and rotation: 8 floats and an int a key.
    ByteCursor keys(bytes, inNode[1].body);
    // The key flags first, then two keys of 32 bytes each.
    EXPECT_EQ(keys.i32(), 5);
    EXPECT_EQ(inNode[1].end - keys.at(), 2u * 8 * 4);
    EXPECT_EQ(keys.i32(), 7);
    expectFloats(keys, {9, 8, 7, 0, 1, 0, 0});

    ByteCursor anim(bytes, inNode[2].body);
    EXPECT_EQ(anim.i32(), 0);
    EXPECT_EQ(anim.i32(), 160);
    EXPECT_EQ(anim.f32(), 30.0f);
    EXPECT_EQ(anim.at(), inNode[2].end);

    ByteCursor child(bytes, inNode[3].body);
    EXPECT_EQ(child.text(), "bone");
    // A node with no transform set writes position 0, scale 1 and rotation 1, 0, 0, 0.
    expectFloats(child, {0, 0, 0, 1, 1, 1, 1, 0, 0, 0});
    const std::vector<Eb3dChunk> inChild = eb3dChunks(bytes, child.at(), inNode[3].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(tags(inChild), (std::vector<std::string>{"BONE"}));
    ByteCursor bone(bytes, inChild[0].body);
    EXPECT_EQ(bone.i32(), 2);
    EXPECT_EQ(bone.f32(), 0.75f);
    EXPECT_EQ(bone.at(), inChild[0].end);
}

TEST(Eb3dWriter, TexCoordsAreFilledOrCutToTheBlocksSizeAndEmptyPartsOmitted) {
    eb3d::VertexBlock block;
    block.texCoordSets = 1;
    block.texCoordSetSize = 3;
    block.vertices.resize(2);
    // With a set size of 3, this single coordinate is padded with two zeros, while the four below
    // are cut to three.
    block.vertices[0].texCoords = {0.5f};
    block.vertices[1].texCoords = {1, 2, 3, 4};
    eb3d::Node node;
    // No triangles and no textures or brushes, so neither TRIS nor TEXS nor BRUS chunks appear.
    node.mesh = eb3d::Mesh{-1, {block}, {}};
    eb3d::Model model;
    // The version is written as given, 0 here, and read back below.
    model.version = 0;
    model.nodes = {node, eb3d::Node{}};

    const std::vector<uint8_t> bytes = eb3d::modelBytes(model);
    const Eb3dChunk file = eb3dChunkAt(bytes, 0);
    ASSERT_EQ(file.end, bytes.size());
    EXPECT_EQ(ByteCursor(bytes, file.body).i32(), 0);
    bool ok = false;
    const std::vector<Eb3dChunk> top = eb3dChunks(bytes, file.body + 4, file.end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(tags(top), (std::vector<std::string>{"NODE", "NODE"}));
    // An empty name and the transform: 1 + 40 bytes, no sub-chunks.
    EXPECT_EQ(top[1].end - top[1].body, 41u);

    // The first node's sub-chunks start after its 41-byte empty name and transform.
    const std::vector<Eb3dChunk> inNode = eb3dChunks(bytes, top[0].body + 41, top[0].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(tags(inNode), (std::vector<std::string>{"MESH"}));
    // MESH's body opens with its brush int, so VRTS starts 4 bytes in and, ending where MESH ends,
    // is its only sub-chunk.
    const Eb3dChunk vrts = eb3dChunkAt(bytes, inNode[0].body + 4);
    ASSERT_EQ(vrts.tag, "VRTS");
    ASSERT_EQ(vrts.end, inNode[0].end);
    // Skips the three ints (flags, set count, set size). Without normals or colours, each vertex
    // is three position floats and three coordinates.
    ByteCursor cursor(bytes, vrts.body + 12);
    expectFloats(cursor, {0, 0, 0, 0.5f, 0, 0, 0, 0, 0, 1, 2, 3});
    EXPECT_EQ(cursor.at(), vrts.end);
}

TEST(Eb3dWriter, ChunkBuilderNestsLengthsThatLeaveOutTheHeader) {
    eb3d::Eb3dChunkBuilder out;
    // Ends must match begins; each end fills in the length of the chunk it closes.
    out.begin("OUTR");
    out.putInt(5);
    out.begin("IN");
    out.putString("ab");
    out.end();
    out.end();
    const std::vector<uint8_t>& bytes = out.bytes();
    // Outer header 8, int 4, inner header 8, then "ab" and its terminator 3: 23 bytes.
    ASSERT_EQ(bytes.size(), 8u + 4 + 8 + 3);
    const Eb3dChunk outer = eb3dChunkAt(bytes, 0);
    EXPECT_EQ(outer.tag, "OUTR");
    EXPECT_EQ(outer.end, bytes.size());
    // The inner chunk starts after the outer header and the int, at 8 + 4. Its two-letter tag is
    // padded with spaces to four.
    const Eb3dChunk inner = eb3dChunkAt(bytes, 12);
    EXPECT_EQ(inner.tag, "IN  ");
    EXPECT_EQ(inner.end - inner.body, 3u);
}

three_ds::Model everyThreeDsField() {
    three_ds::Model model;
    three_ds::Material material;
    material.name = "straw";
    material.diffuse = std::array<float, 3>{1, 0.5f, 0};
    material.diffuseBytes = std::array<uint8_t, 3>{255, 128, 0};
    material.textureFile = "hat.bmp";
    model.materials.push_back(material);

    three_ds::TriangleMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}, {0.25f, 0.25f}};
    // Nine axis floats and a position: 48 bytes in the 0x4160 chunk.
    mesh.localSystem = std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9};
    // Three vertex indices and a flags word per face.
    mesh.faces = {{0, 1, 2, 7}, {0, 2, 3, 0}};
    // A group naming a material and its faces (1, 0), written as a count and the indices.
    mesh.faceGroups = {{"straw", {1, 0}}};
    model.objects.push_back({"hat", {mesh}});

    three_ds::KeyframerNode node;
    node.name = "hat";
    node.parentId = 3;
    node.instanceName = "left";
    node.pivot = three_ds::Vec3{1, 2, 3};
    node.nodeId = 4;
    node.positionKeys = {{0, {1, 2, 3}}, {10, {4, 5, 6}}};
    node.rotationKeys = {{5, 1.5f, {0, 0, 1}}};
    node.scaleKeys = {{2, {2, 2, 2}}};
    // The 100 is read back after a u16 and a string in the keyframer header.
    model.keyframer = three_ds::Keyframer{100, {node}};
    return model;
}

TEST(ThreeDsWriter, WritesEditorAndKeyframerChunksWithWholeChunkLengths) {
    const std::vector<uint8_t> bytes = three_ds::modelBytes(everyThreeDsField());
    const ThreeDsChunk main = threeDsChunkAt(bytes, 0);
    EXPECT_EQ(main.id, 0x4D4D);
    ASSERT_EQ(main.end, bytes.size());
    bool ok = false;
    const std::vector<ThreeDsChunk> top = threeDsChunks(bytes, main.data, main.end, ok);
    ASSERT_TRUE(ok);
    // The editor chunk 0x3D3D, then the keyframer 0xB000.
    ASSERT_EQ(ids(top), (std::vector<uint16_t>{0x3D3D, 0xB000}));
    const std::vector<ThreeDsChunk> editor = threeDsChunks(bytes, top[0].data, top[0].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ids(editor), (std::vector<uint16_t>{0xAFFF, 0x4000}));

    const std::vector<ThreeDsChunk> material =
        threeDsChunks(bytes, editor[0].data, editor[0].end, ok);
    ASSERT_TRUE(ok);
    // The material's name, diffuse colour and texture map chunks, in that order.
    ASSERT_EQ(ids(material), (std::vector<uint16_t>{0xA000, 0xA020, 0xA200}));
    EXPECT_EQ(ByteCursor(bytes, material[0].data).text(), "straw");
    const std::vector<ThreeDsChunk> diffuse =
        threeDsChunks(bytes, material[1].data, material[1].end, ok);
    ASSERT_TRUE(ok);
    // The diffuse colour is written both as floats and as bytes, each in its own sub-chunk.
    ASSERT_EQ(ids(diffuse), (std::vector<uint16_t>{0x0010, 0x0011}));
    ByteCursor floats(bytes, diffuse[0].data);
    expectFloats(floats, {1.0f, 0.5f, 0.0f});
    ByteCursor colourBytes(bytes, diffuse[1].data);
    for (int expected : {255, 128, 0}) EXPECT_EQ(colourBytes.u8(), expected);
    EXPECT_EQ(colourBytes.at(), diffuse[1].end);
    // The map chunk holds a single chunk naming the file.
    const ThreeDsChunk mapFile = threeDsChunkAt(bytes, material[2].data);
    EXPECT_EQ(mapFile.id, 0xA300);
    EXPECT_EQ(mapFile.end, material[2].end);
    EXPECT_EQ(ByteCursor(bytes, mapFile.data).text(), "hat.bmp");

    ByteCursor object(bytes, editor[1].data);
    // An object body is its name, then its sub-chunks.
    EXPECT_EQ(object.text(), "hat");
    const std::vector<ThreeDsChunk> inObject = threeDsChunks(bytes, object.at(), editor[1].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ids(inObject), (std::vector<uint16_t>{0x4100}));
    const std::vector<ThreeDsChunk> inMesh =
        threeDsChunks(bytes, inObject[0].data, inObject[0].end, ok);
    ASSERT_TRUE(ok);
    // Vertices, coordinates, local system and faces, in that order.
    ASSERT_EQ(ids(inMesh), (std::vector<uint16_t>{0x4110, 0x4140, 0x4160, 0x4120}));
    ByteCursor vertices(bytes, inMesh[0].data);
    EXPECT_EQ(vertices.u16(), 4);
    // Four vertices of three floats each follow the u16 count.
    EXPECT_EQ(inMesh[0].end - vertices.at(), 4u * 12);
    ByteCursor coords(bytes, inMesh[1].data);
    EXPECT_EQ(coords.u16(), 4);
    // Skips three coordinate pairs to reach the fourth u.
    coords.skip(3 * 8);
    EXPECT_EQ(coords.f32(), 0.25f);
    EXPECT_EQ(inMesh[2].end - inMesh[2].data, 48u);
    ByteCursor faces(bytes, inMesh[3].data);
    EXPECT_EQ(faces.u16(), 2);
    for (int expected : {0, 1, 2, 7, 0, 2, 3, 0}) EXPECT_EQ(faces.u16(), expected);
    // The face-group chunk follows the face list inside the faces chunk.
    const std::vector<ThreeDsChunk> groups = threeDsChunks(bytes, faces.at(), inMesh[3].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ids(groups), (std::vector<uint16_t>{0x4130}));
    ByteCursor group(bytes, groups[0].data);
    EXPECT_EQ(group.text(), "straw");
    // The face count 2, then faces 1 and 0.
    for (int expected : {2, 1, 0}) EXPECT_EQ(group.u16(), expected);
    EXPECT_EQ(group.at(), groups[0].end);

    const std::vector<ThreeDsChunk> keyframer = threeDsChunks(bytes, top[1].data, top[1].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ids(keyframer), (std::vector<uint16_t>{0xB00A, 0xB002}));
    ByteCursor kfHeader(bytes, keyframer[0].data);
    // A u16 and a string before the frame count are read past but not checked.
    kfHeader.u16();
    kfHeader.text();
    EXPECT_EQ(kfHeader.u16(), 100);
    EXPECT_EQ(kfHeader.at(), keyframer[0].end);
    const std::vector<ThreeDsChunk> node =
        threeDsChunks(bytes, keyframer[1].data, keyframer[1].end, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ids(node),
              (std::vector<uint16_t>{0xB010, 0xB011, 0xB013, 0xB020, 0xB021, 0xB022, 0xB030}));
    ByteCursor nodeHeader(bytes, node[0].data);
    EXPECT_EQ(nodeHeader.text(), "hat");
    // After the name, 4 bytes are skipped, then the parent id 3 follows.
    nodeHeader.skip(4);
    EXPECT_EQ(nodeHeader.u16(), 3);
    EXPECT_EQ(ByteCursor(bytes, node[1].data).text(), "left");
    // A track: flags, 8 bytes, the key count in the low half of 32 bits; a key: frame,
    // spline flags 0 and the value.
    ByteCursor position(bytes, node[3].data);
    // Skips the flags and 8 bytes. Count 2, then the first key's frame 0 and spline flags 0. What
    // remains is that key's 12-byte value and a whole second key: 4 + 2 + 12 = 18 bytes.
    position.skip(2 + 8);
    EXPECT_EQ(position.u32(), 2u);
    EXPECT_EQ(position.u32(), 0u);
    EXPECT_EQ(position.u16(), 0);
    EXPECT_EQ(node[3].end - position.at(), 12u + 18);
    ByteCursor rotation(bytes, node[4].data);
    // Skips the flags, the 8 bytes and the count to reach frame 5 and its spline flags, then the
    // angle and the axis.
    rotation.skip(2 + 8 + 4);
    EXPECT_EQ(rotation.u32(), 5u);
    rotation.u16();
    expectFloats(rotation, {1.5f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(rotation.at(), node[4].end);
    // The node id chunk holds 4.
    EXPECT_EQ(ByteCursor(bytes, node[6].data).u16(), 4);
}

TEST(ThreeDsWriter, LeavesOutWhatIsNotGivenAndRefusesCountsAboveSixteenBits) {
    three_ds::Model model;
    three_ds::TriangleMesh mesh;
    mesh.vertices.resize(3);
    mesh.faces = {{0, 1, 2, 0}};
    // No diffuse colour and no texture, so only the name chunk is written.
    model.materials.push_back({"bare", std::nullopt, std::nullopt, ""});
    model.objects.push_back({"tri", {mesh}});
    const std::vector<uint8_t> bytes = three_ds::modelBytes(model);
    bool ok = false;
    // Starts past the 6-byte main header; with no keyframer set, only the editor chunk follows.
    const std::vector<ThreeDsChunk> top = threeDsChunks(bytes, 6, bytes.size(), ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ids(top), (std::vector<uint16_t>{0x3D3D}));
    const std::vector<ThreeDsChunk> editor = threeDsChunks(bytes, top[0].data, top[0].end, ok);
    // This level's ok is not checked.
    ASSERT_EQ(ids(editor), (std::vector<uint16_t>{0xAFFF, 0x4000}));
    EXPECT_EQ(ids(threeDsChunks(bytes, editor[0].data, editor[0].end, ok)),
              (std::vector<uint16_t>{0xA000}));
    // The object name "tri" and its terminator take 4 bytes, so the mesh chunk starts there.
    // Without coordinates or a local system, it holds only vertices and faces.
    const ThreeDsChunk triMesh = threeDsChunkAt(bytes, editor[1].data + 4);
    EXPECT_EQ(ids(threeDsChunks(bytes, triMesh.data, triMesh.end, ok)),
              (std::vector<uint16_t>{0x4110, 0x4120}));

    // A 65536-vertex count does not fit the u16 count field, so the writer throws rather than
    // writing.
    mesh.vertices.resize(65536);
    model.objects = {{"big", {mesh}}};
    EXPECT_THROW(three_ds::modelBytes(model), std::length_error);
}

struct BmpCase {
    int width, height;
    // The expected row size is 3 * width rounded up to a multiple of 4: 1 gives 4, 3 and 4 give
    // 12, and 5 gives 16.
    uint32_t rowBytes;
};

class BmpWriter : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpWriter, WritesA24BitHeaderAndPaddedRowsBottomUp) {
    const BmpCase c = GetParam();
    RgbPicture picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) picture.at(x, y) = 0x010203u * (y * c.width + x + 1);
    const std::vector<uint8_t> bytes = bmp24Bytes(picture);
    // 54 header bytes, then one padded row per line.
    ASSERT_EQ(bytes.size(), 54u + c.rowBytes * c.height);
    ByteCursor header(bytes);
    EXPECT_EQ(header.u8(), 'B');
    EXPECT_EQ(header.u8(), 'M');
    // File size, a reserved zero, the pixel offset 54 and the 40-byte info header size.
    EXPECT_EQ(header.u32(), bytes.size());
    EXPECT_EQ(header.u32(), 0u);
    EXPECT_EQ(header.u32(), 54u);
    EXPECT_EQ(header.u32(), 40u);
    EXPECT_EQ(header.i32(), c.width);
    EXPECT_EQ(header.i32(), c.height);
    // One plane, 24 bits, compression 0, then the pixel data size.
    EXPECT_EQ(header.u16(), 1);
    EXPECT_EQ(header.u16(), 24);
    EXPECT_EQ(header.u32(), 0u);
    EXPECT_EQ(header.u32(), c.rowBytes * c.height);
    for (int y = 0; y < c.height; ++y) {
        // Rows are stored bottom-up, so picture row y sits at stored row height - 1 - y.
        const size_t row = 54 + static_cast<size_t>(c.height - 1 - y) * c.rowBytes;
        for (int x = 0; x < c.width; ++x) {
            const uint32_t rgb = picture.at(x, y);
            // Each pixel is stored low byte first: blue, green, red.
            EXPECT_EQ(bytes[row + 3 * x], rgb & 0xFF);
            EXPECT_EQ(bytes[row + 3 * x + 1], (rgb >> 8) & 0xFF);
            EXPECT_EQ(bytes[row + 3 * x + 2], (rgb >> 16) & 0xFF);
        }
        // The padding after each row's pixels must be zero.
        for (uint32_t pad = 3 * c.width; pad < c.rowBytes; ++pad) EXPECT_EQ(bytes[row + pad], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpWriter,
                         ::testing::Values(BmpCase{1, 1, 4}, BmpCase{3, 2, 12}, BmpCase{4, 3, 12},
                                           BmpCase{5, 1, 16}),
                         [](const ::testing::TestParamInfo<BmpCase>& info) {
                             // Names each case by its size, such as "3x2".
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
