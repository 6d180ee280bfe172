/*
 * Checks the model viewer's generated assets by parsing them independently of the viewer. BMP
 * textures are checked by header and decoded. Asset "6" is parsed from nested EB3D chunks into a
 * tree of Node, and the .3ds accessories into flat Accessory meshes. ViewerFigure reads the figure
 * once per suite, and every fixture test shares it read-only. localAt and transformOf compose
 * keyed transforms down the tree to place hat_bone at rest (frame -1) or at a walk frame, and
 * headAroundHatBone uses that placement to measure the head against the hat and glasses.
 */
#include "chunk_readers.h"

#include "platform/images/image_file.h"
#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

// The files that the build generates for the model viewer, read as the viewer's loaders
// will read them.
namespace {

std::string assetPath(const std::string& name) {
    return std::string(VIEWER_ASSET_DIR) + "/" + name;
}

// An ifstream that fails to open yields an empty vector, which the size checks then catch.
std::vector<uint8_t> readAsset(const std::string& name) {
    std::ifstream in(assetPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- The figure, read from its EB3D chunks -------------------------------------------

struct Key {
    int frame = 0;
    // Set from the KEYS chunk's flags, so they are the same for every key of one node.
    bool hasPosition = false, hasRotation = false;
    Vector position;
    Quat rotation;
};

// One NODE chunk with the MESH, BONE, KEYS and ANIM data found directly inside it; nested NODE
// chunks become children in file order.
struct Node {
    std::string name;
    Vector position, scale;
    Quat rotation;
    bool hasMesh = false;
    // Per-vertex texture coordinate layout from VRTS; only the first two floats of each vertex's
    // coordinates are kept in texCoords.
    int texCoordSets = 0, texCoordSetSize = 0;
    std::vector<Vector> positions, normals;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<std::array<int, 3>> triangles;
    bool isBone = false;
    // Pairs of an index into the body's positions and the weight this bone gives that vertex.
    std::vector<std::pair<int, float>> weights;
    std::vector<Key> keys;
    int animationFrames = 0;
    std::vector<Node> children;
};

// ok is set only when every chunk parsed; after a failure, topLevel may hold partly read nodes.
struct Figure {
    bool ok = false;
    int version = 0;
    std::vector<Node> topLevel;
};

Vector vectorAt(ByteCursor& cursor) {
    const float x = cursor.f32(), y = cursor.f32();
    return {x, y, cursor.f32()};
}

Quat quatAt(ByteCursor& cursor) {
    // Stored w first, then x, y, z.
    const float w = cursor.f32(), x = cursor.f32(), y = cursor.f32();
    return {w, x, y, cursor.f32()};
}

// Reads the VRTS and TRIS parts of a MESH chunk into node, starting 4 bytes into its body, which
// leaves those first 4 bytes unread. Each part must be consumed exactly, and the result is the
// flag that eb3dChunks fills in for the part list.
bool readMesh(const std::vector<uint8_t>& bytes, const Eb3dChunk& chunk, Node& node) {
    node.hasMesh = true;
    bool ok = false;
    for (const Eb3dChunk& part : eb3dChunks(bytes, chunk.body + 4, chunk.end, ok)) {
        ByteCursor cursor(bytes, part.body);
        if (part.tag == "VRTS") {
            // Bit 1 means each vertex carries a normal; bit 2 adds 16 bytes per vertex, which are
            // skipped.
            const int flags = cursor.i32();
            node.texCoordSets = cursor.i32();
            node.texCoordSetSize = cursor.i32();
            // One vertex per pass, stopping once the cursor has failed or reached the part's end.
            while (!cursor.failed() && cursor.at() < part.end) {
                node.positions.push_back(vectorAt(cursor));
                node.normals.push_back(flags & 1 ? vectorAt(cursor) : Vector());
                if (flags & 2) cursor.skip(16);
                std::array<float, 2> uv{};
                // Reads sets × size floats and keeps the first two: with 1 set of size 3, the
                // floats u, v, w give uv = {u, v}.
                for (int i = 0; i < node.texCoordSets * node.texCoordSetSize; ++i) {
                    const float value = cursor.f32();
                    if (i < 2) uv[i] = value;
                }
                node.texCoords.push_back(uv);
            }
        } else if (part.tag == "TRIS") {
            // A leading 32-bit value is read and ignored before the index triples.
            cursor.i32();
            while (!cursor.failed() && cursor.at() < part.end) {
                const int a = cursor.i32(), b = cursor.i32();
                node.triangles.push_back({a, b, cursor.i32()});
            }
        }
        // A part that ends mid-record or leaves bytes over rejects the mesh; a part with any other
        // tag is not read, so its cursor stays at part.body and fails here unless its body is
        // empty.
        if (cursor.failed() || cursor.at() != part.end) return false;
    }
    return ok;
}

// Reads name, position, scale and rotation, then the child chunks that follow them, recursing for
// nested NODEs.
bool readNode(const std::vector<uint8_t>& bytes, const Eb3dChunk& chunk, Node& node) {
    ByteCursor cursor(bytes, chunk.body);
    node.name = cursor.text();
    node.position = vectorAt(cursor);
    node.scale = vectorAt(cursor);
    node.rotation = quatAt(cursor);
    bool ok = false;
    for (const Eb3dChunk& part : eb3dChunks(bytes, cursor.at(), chunk.end, ok)) {
        ByteCursor body(bytes, part.body);
        if (part.tag == "MESH") {
            // readMesh walks MESH with its own cursors and never advances body, so the check below
            // exempts MESH.
            if (!readMesh(bytes, part, node)) return false;
        } else if (part.tag == "BONE") {
            node.isBone = true;
            // The BONE body is a list of (vertex index, weight) pairs.
            while (!body.failed() && body.at() < part.end) {
                const int vertex = body.i32();
                node.weights.push_back({vertex, body.f32()});
            }
        } else if (part.tag == "KEYS") {
            // Bits 1 and 4 select position and rotation per key; bit 2 adds 12 bytes per key,
            // which are skipped.
            const int flags = body.i32();
            while (!body.failed() && body.at() < part.end) {
                Key key;
                key.frame = body.i32();
                key.hasPosition = flags & 1;
                if (key.hasPosition) key.position = vectorAt(body);
                if (flags & 2) body.skip(12);
                key.hasRotation = flags & 4;
                if (key.hasRotation) key.rotation = quatAt(body);
                node.keys.push_back(key);
            }
        } else if (part.tag == "ANIM") {
            // Of the three ANIM values, only the middle one, the frame count, is kept.
            body.i32();
            node.animationFrames = body.i32();
            body.f32();
        } else if (part.tag == "NODE") {
            node.children.emplace_back();
            if (!readNode(bytes, part, node.children.back())) return false;
            // Skips the trailing check: body is unused for a nested NODE, and the recursion has
            // already checked that chunk.
            continue;
        }
        // An unknown tag with a non-empty body fails the node here, since body never moves for it.
        if (body.failed() || (part.tag != "MESH" && body.at() != part.end)) return false;
    }
    return ok;
}

// Asset "6" must be a single EB3D chunk spanning the whole file: a 32-bit version, then chunks of
// which only NODEs are read.
Figure readFigure() {
    const std::vector<uint8_t> bytes = readAsset("6");
    Figure figure;
    if (bytes.size() < 12) return figure;
    const Eb3dChunk file = eb3dChunkAt(bytes, 0);
    if (file.tag != "EB3D" || file.end != bytes.size()) return figure;
    figure.version = ByteCursor(bytes, file.body).i32();
    bool ok = false;
    for (const Eb3dChunk& chunk : eb3dChunks(bytes, file.body + 4, file.end, ok)) {
        if (chunk.tag != "NODE") continue;
        figure.topLevel.emplace_back();
        // A failed node returns early with ok still false, keeping whatever was read so far.
        if (!readNode(bytes, chunk, figure.topLevel.back())) return figure;
    }
    figure.ok = ok;
    return figure;
}

// Depth-first, parent before children; returns the first node with the name, or null if none has
// it.
const Node* findNode(const Node& node, const std::string& name) {
    if (node.name == name) return &node;
    for (const Node& child : node.children)
        if (const Node* found = findNode(child, name)) return found;
    return nullptr;
}

void forEachNode(const Node& node, const std::function<void(const Node&)>& visit) {
    visit(node);
    for (const Node& child : node.children) forEachNode(child, visit);
}

// The node's transform relative to its parent at a frame: its keys at that frame where
// it has them, its own values otherwise (frame -1: always its own values).
Transform localAt(const Node& node, int frame) {
    Vector position = node.position;
    Quat rotation = node.rotation;
    // Only keys for exactly this frame apply, with no interpolation; if several keys match, the
    // last one's values win.
    for (const Key& key : node.keys) {
        if (key.frame != frame) continue;
        if (key.hasPosition) position = key.position;
        if (key.hasRotation) rotation = key.rotation;
    }
    // The rotation is normalised first, then each basis vector is scaled by its axis: scale (2, 1,
    // 1) doubles m.i only.
    Matrix m(rotation.normalized());
    m.i = m.i * node.scale.x;
    m.j = m.j * node.scale.y;
    m.k = m.k * node.scale.z;
    return {m, position};
}

// The transform of the named node in the space of the given root, at a frame.
bool transformOf(const Node& node, const std::string& name, int frame, const Transform& parent,
                 Transform& result) {
    // Applies the parent first, so here maps this node's space into the root's; children receive
    // it as their parent.
    const Transform here = parent * localAt(node, frame);
    if (node.name == name) {
        result = here;
        return true;
    }
    // Depth-first; result is written only on a match and left unchanged when no node has the name.
    for (const Node& child : node.children)
        if (transformOf(child, name, frame, here, result)) return true;
    return false;
}

class ViewerFigure : public ::testing::Test {
protected:
    // Reads the figure once for the whole suite; every test reads the shared Figure and none
    // changes it.
    static void SetUpTestSuite() { figure_ = new Figure(readFigure()); }
    static void TearDownTestSuite() { delete figure_; }

    static const Node& root() { return figure_->topLevel.front(); }
    // Index 2 is the body, the shape the structure test expects; valid only when root has at least
    // three children.
    static const Node& body() { return root().children[2]; }

    // The bone of each vertex weight, by vertex.
    static std::map<int, std::vector<std::pair<std::string, float>>> weightsByVertex() {
        // Only the body's descendants are walked, so any weights on the body node itself are left
        // out; std::map keeps vertices in ascending order.
        std::map<int, std::vector<std::pair<std::string, float>>> result;
        for (const Node& child : body().children)
            forEachNode(child, [&](const Node& n) {
                for (const auto& [vertex, weight] : n.weights)
                    result[vertex].push_back({n.name, weight});
            });
        return result;
    }

    static Figure* figure_;
};

Figure* ViewerFigure::figure_ = nullptr;

TEST(ViewerAssets, EveryFileIsThereAndTheTexturesDecode) {
    // Each generated asset must exist and exceed 100 bytes; a missing file reads as empty and
    // fails.
    for (const char* name : {"1", "3", "6", "hat.3ds", "hat.bmp", "glasses.3ds", "glasses.bmp"})
        EXPECT_GT(readAsset(name).size(), 100u) << name;

    struct Picture {
        const char* name;
        int size;
    };
    for (const Picture& picture : {Picture{"1", 128}, Picture{"3", 512}, Picture{"hat.bmp", 128},
                                   Picture{"glasses.bmp", 64}}) {
        SCOPED_TRACE(picture.name);
        const std::vector<uint8_t> bytes = readAsset(picture.name);
        // 54 bytes are the BMP file header plus the info header; offset 28 holds the bits per
        // pixel, which must be 24.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(ByteCursor(bytes, 28).u16(), 24);

        // Decoded through the platform loader, independently of the header bytes checked above.
        const std::optional<DecodedImage> image = readImageFile(assetPath(picture.name));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, picture.size);
        EXPECT_EQ(image->height, picture.size);
        std::set<uint32_t> colours;
        for (int y = 0; y < image->height; ++y) {
            // Rows are pitch bytes apart and pixels are read as 32-bit values, with the top byte
            // masked off before colours are counted.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(image->bits + y * image->pitch);
            for (int x = 0; x < image->width; ++x) colours.insert(row[x] & 0xFFFFFF);
        }
        EXPECT_GT(colours.size(), 50u) << "a picture, not a flat colour";
    }
}

TEST_F(ViewerFigure, IsOneFigureWhoseThirdChildIsTheTexturedAnimatedBody) {
    ASSERT_TRUE(figure_->ok);
    EXPECT_EQ(figure_->version, 1);
    ASSERT_EQ(figure_->topLevel.size(), 1u);
    ASSERT_EQ(root().children.size(), 3u);
    EXPECT_FALSE(root().animationFrames) << "only the body animates";

    const Node& figureBody = body();
    ASSERT_TRUE(figureBody.hasMesh);
    EXPECT_GE(figureBody.animationFrames, 160);
    EXPECT_FALSE(figureBody.isBone);
    // Frames 41 to 160 are extracted from it: it needs bones with keys there.
    ASSERT_FALSE(figureBody.children.empty());
    EXPECT_TRUE(figureBody.children.front().isBone);

    EXPECT_EQ(figureBody.texCoordSets, 1);
    EXPECT_GE(figureBody.texCoordSetSize, 2);
    ASSERT_FALSE(figureBody.positions.empty());
    for (const auto& uv : figureBody.texCoords) {
        EXPECT_GE(uv[0], 0);
        EXPECT_LE(uv[0], 1);
        EXPECT_GE(uv[1], 0);
        EXPECT_LE(uv[1], 1);
    }
    const int vertexCount = static_cast<int>(figureBody.positions.size());
    EXPECT_LE(vertexCount, 65536);
    for (const auto& triangle : figureBody.triangles)
        for (int index : triangle) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, vertexCount);
        }
    // All three children of the root carry meshes, not only the body.
    for (const Node& child : root().children) EXPECT_TRUE(child.hasMesh) << child.name;
}

TEST_F(ViewerFigure, EveryBodyVertexHasBonesWhoseWeightsSumToOne) {
    ASSERT_TRUE(figure_->ok);
    std::set<std::string> names;
    // Duplicate names fail because findNode and transformOf stop at the first match; bones are
    // counted across the whole tree, the root included.
    int boneCount = 0;
    forEachNode(root(), [&](const Node& n) {
        EXPECT_TRUE(names.insert(n.name).second) << "a second node named " << n.name;
        boneCount += n.isBone;
    });
    EXPECT_LE(boneCount, 254);
    const auto weights = weightsByVertex();
    // Equal sizes mean every vertex is weighted, given that all weight indices fall within the
    // body's positions.
    EXPECT_EQ(weights.size(), body().positions.size());
    for (const auto& [vertex, bones] : weights) {
        // At most four bones per vertex, and their weights must sum to 1 within 1e-4.
        EXPECT_LE(bones.size(), 4u);
        float sum = 0;
        for (const auto& bone : bones) sum += bone.second;
        EXPECT_NEAR(sum, 1, 1e-4) << "vertex " << vertex;
    }
}

TEST_F(ViewerFigure, FacesLookOutward) {
    ASSERT_TRUE(figure_->ok);
    const Node& b = body();
    // Normals agree with the winding (a clockwise front: (p1 - p0) x (p2 - p0) out) ...
    size_t agreeing = 0;
    // Compares the winding normal with the sum of the three stored vertex normals; a positive dot
    // product counts as agreeing.
    for (const auto& t : b.triangles) {
        const Vector n =
            (b.positions[t[1]] - b.positions[t[0]]).cross(b.positions[t[2]] - b.positions[t[0]]);
        const Vector stored = b.normals[t[0]] + b.normals[t[1]] + b.normals[t[2]];
        agreeing += n.dot(stored) > 0;
    }
    // Integer arithmetic: with 1000 triangles, more than 980 must agree.
    EXPECT_GT(agreeing, b.triangles.size() * 98 / 100);
    // ... and point out of the figure at its extremes: up on the crown, down under the
    // soles, forward at the front.
    auto extreme = [&](const std::function<float(const Vector&)>& measure) {
        // Index of the vertex with the largest measure, the first one on ties; its stored normal
        // is returned.
        size_t best = 0;
        for (size_t i = 1; i < b.positions.size(); ++i)
            if (measure(b.positions[i]) > measure(b.positions[best])) best = i;
        return b.normals[best];
    };
    // The topmost vertex's normal points up, the lowest one's down, and the normal at the smallest
    // z points toward minus z.
    EXPECT_GT(extreme([](const Vector& p) { return p.y; }).y, 0.8f);
    EXPECT_LT(extreme([](const Vector& p) { return -p.y; }).y, -0.5f);
    EXPECT_LT(extreme([](const Vector& p) { return -p.z; }).z, -0.3f);
}

TEST_F(ViewerFigure, StandsAtTheOriginFacingMinusZAboutAHundredUnitsTall) {
    ASSERT_TRUE(figure_->ok);
    Vector low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (const Vector& p : body().positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // Feet lie between 0 and 10, height is between 80 and 120, the x extent is centred within 1,
    // and the z midpoint lies within 10 of 0.
    EXPECT_GE(low.y, 0);
    EXPECT_LT(low.y, 10);
    EXPECT_GT(high.y - low.y, 80);
    EXPECT_LT(high.y - low.y, 120);
    EXPECT_NEAR(low.x + high.x, 0, 1);
    EXPECT_LT(std::fabs(high.z + low.z) / 2, 10);
}

TEST_F(ViewerFigure, KeysCoverEveryFrameAndTheWalkFromFrame41To160Loops) {
    ASSERT_TRUE(figure_->ok);
    const int frames = body().animationFrames;
    int animated = 0;
    // Walks the body's descendants; nodes without keys are neither counted nor checked.
    for (const Node& child : body().children)
        forEachNode(child, [&](const Node& n) {
            if (n.keys.empty()) return;
            ++animated;
            std::map<int, const Key*> byFrame;
            for (const Key& key : n.keys) {
                EXPECT_GE(key.frame, 0);
                EXPECT_LE(key.frame, frames);
                if (key.hasRotation) {
                    EXPECT_NEAR(key.rotation.dot(key.rotation), 1, 1e-4) << n.name;
                }
                // A later key for the same frame replaces an earlier one in byFrame.
                byFrame[key.frame] = &key;
            }
            // A failing ASSERT returns only from the lambda, which ends the check for this node
            // alone.
            ASSERT_TRUE(byFrame.count(41) && byFrame.count(160)) << n.name;
            const Key& first = *byFrame[41];
            const Key& last = *byFrame[160];
            // q and -q give the same rotation, hence the absolute dot, so -1 also passes; keys
            // without a position keep a default Vector on both sides.
            EXPECT_NEAR(std::fabs(first.rotation.dot(last.rotation)), 1, 1e-5) << n.name;
            EXPECT_NEAR((first.position - last.position).length(), 0, 1e-3) << n.name;
        });
    EXPECT_GE(animated, 10);
}

TEST_F(ViewerFigure, HatBoneSitsOnTheHeadAndMovesWithTheWalk) {
    ASSERT_TRUE(figure_->ok);
    ASSERT_TRUE(findNode(root(), "hat_bone"));
    float top = -1e9f;
    for (const Vector& p : body().positions) top = std::max(top, p.y);

    Transform rest;
    // Frame -1 matches no key, so this is the rest pose built from each node's own values.
    ASSERT_TRUE(transformOf(root(), "hat_bone", -1, Transform(), rest));
    // At rest, hat_bone lies within 8 units below the mesh's top and within 0.5 of centre in x.
    EXPECT_GT(rest.position.y, top - 8);
    EXPECT_LT(rest.position.y, top);
    EXPECT_NEAR(rest.position.x, 0, 0.5f);

    float lowest = 1e9f, highest = -1e9f, sway = 0, turn = 0;
    for (int frame = 41; frame <= 160; ++frame) {
        Transform at;
        ASSERT_TRUE(transformOf(root(), "hat_bone", frame, Transform(), at));
        lowest = std::min(lowest, at.position.y);
        highest = std::max(highest, at.position.y);
        sway = std::max(sway, (at.position - rest.position).length());
        // Turn is the largest change of the k axis from rest, so a change of scale would count as
        // well as rotation.
        turn = std::max(turn, (at.matrix.k - rest.matrix.k).length());
    }
    EXPECT_GT(highest - lowest, 0.5f) << "the head bobs";
    EXPECT_LT(sway, 8) << "but stays on the figure";
    EXPECT_GT(turn, 0.01f) << "and turns";
}

// --- The accessories, read from their .3ds chunks --------------------------------------

struct Accessory {
    // ok is true only when every walked chunk parsed; leaf chunks are not checked for trailing
    // bytes.
    bool ok = false;
    std::string material, texture, groupMaterial;
    // Converted as the reader converts by default: y and z exchanged, and with them the
    // winding of the faces.
    std::vector<Vector> vertices;
    std::vector<std::array<int, 3>> faces;
    size_t texCoordCount = 0, groupedFaces = 0;
};

// Walks the .3ds chunk tree recursively: each case reads its own fields and sets where its child
// chunks start, and children left at chunk.end marks a leaf.
Accessory readAccessory(const std::string& name) {
    const std::vector<uint8_t> bytes = readAsset(name);
    Accessory result;
    if (bytes.size() < 6) return result;
    const ThreeDsChunk main = threeDsChunkAt(bytes, 0);
    if (main.id != 0x4D4D || main.end != bytes.size()) return result;
    std::function<bool(const ThreeDsChunk&)> walk = [&](const ThreeDsChunk& chunk) {
        ByteCursor cursor(bytes, chunk.data);
        size_t children = chunk.end;
        switch (chunk.id) {
        // Chunks that hold nothing but chunks.
        case 0x4D4D:
        case 0x3D3D:
        case 0xAFFF:
        case 0x4100:
        // Container chunks: children begin right at the data.
        case 0xA200: children = chunk.data; break;
        case 0x4000:
            // A name string precedes this chunk's children and is skipped.
            cursor.text();
            children = cursor.at();
            break;
        case 0xA000: result.material = cursor.text(); break;
        case 0xA300: result.texture = cursor.text(); break;
        case 0x4110:
            // A 16-bit count, then that many triples of floats.
            for (int i = cursor.u16(); i > 0; --i) {
                const float x = cursor.f32(), y = cursor.f32();
                // Stored as (x, z, y): a file vertex (1, 2, 3) becomes (1, 3, 2).
                result.vertices.push_back({x, cursor.f32(), y});
            }
            break;
        case 0x4140: result.texCoordCount = cursor.u16(); break;
        case 0x4120:
            for (int i = cursor.u16(); i > 0; --i) {
                const int a = cursor.u16(), b = cursor.u16(), c = cursor.u16();
                // A fourth 16-bit value per face is read and dropped.
                cursor.u16();
                // Exchanging y and z mirrors the mesh, so b and c are exchanged to keep each
                // face's front on the same side.
                result.faces.push_back({a, c, b});
            }
            // Chunks nested in this one start after the face list.
            children = cursor.at();
            break;
        case 0x4130:
            result.groupMaterial = cursor.text();
            result.groupedFaces = cursor.u16();
            break;
        }
        if (cursor.failed()) return false;
        // Leaves, unknown ids included, are accepted without reading the rest of their bytes.
        if (children == chunk.end) return true;
        bool inside = false;
        for (const ThreeDsChunk& child : threeDsChunks(bytes, children, chunk.end, inside))
            if (!walk(child)) return false;
        // A container succeeds only if all its children did and threeDsChunks reports that the
        // children parsed.
        return inside;
    };
    result.ok = walk(main);
    return result;
}

// The head's vertices (those that only the head moves) relative to hat_bone at rest.
std::vector<Vector> headAroundHatBone(const Node& root) {
    // If no node is named head, head is null, no weight matches it and the result is empty.
    const Node* head = findNode(root, "head");
    // Assumes the body is the root's third child, as ViewerFigure::body does.
    const Node& body = root.children[2];
    Transform hatBone;
    // Rest pose; only its translation is used below, so results are offsets and are not rotated
    // into the bone's frame.
    transformOf(root, "hat_bone", -1, Transform(), hatBone);
    // Counts weight entries per vertex across all bones; only vertices with exactly one, and that
    // one from the head, are kept.
    std::map<int, int> boneCount;
    std::set<int> onHead;
    for (const Node& child : body.children)
        forEachNode(child, [&](const Node& n) {
            for (const auto& weight : n.weights) {
                ++boneCount[weight.first];
                if (&n == head) onHead.insert(weight.first);
            }
        });
    std::vector<Vector> result;
    for (int vertex : onHead)
        if (boneCount[vertex] == 1) result.push_back(body.positions[vertex] - hatBone.position);
    return result;
}

TEST_F(ViewerFigure, AccessoriesAreWholeTexturedMeshesThatFitTheHead) {
    ASSERT_TRUE(figure_->ok);
    const std::vector<Vector> head = headAroundHatBone(root());
    ASSERT_GT(head.size(), 100u);
    float headTop = -1e9f, headWidth = 0;
    for (const Vector& p : head) {
        headTop = std::max(headTop, p.y);
        headWidth = std::max(headWidth, std::fabs(p.x));
    }

    for (const char* name : {"hat", "glasses"}) {
        SCOPED_TRACE(name);
        const Accessory accessory = readAccessory(std::string(name) + ".3ds");
        ASSERT_TRUE(accessory.ok);
        EXPECT_EQ(accessory.texture, std::string(name) + ".bmp");
        EXPECT_EQ(accessory.groupMaterial, accessory.material);
        EXPECT_EQ(accessory.groupedFaces, accessory.faces.size());
        EXPECT_EQ(accessory.texCoordCount, accessory.vertices.size());
        ASSERT_FALSE(accessory.faces.empty());
        for (const auto& face : accessory.faces)
            for (int index : face) ASSERT_LT(index, static_cast<int>(accessory.vertices.size()));
        // Once converted, the highest face looks up and the frontmost one forward.
        auto outermost = [&](const std::function<float(const Vector&)>& measure) {
            Vector normal;
            float best = -1e9f;
            for (const auto& f : accessory.faces) {
                const Vector& p0 = accessory.vertices[f[0]];
                const Vector& p1 = accessory.vertices[f[1]];
                const Vector& p2 = accessory.vertices[f[2]];
                const Vector n = (p1 - p0).cross(p2 - p0);
                // Degenerate faces, whose cross product is shorter than 1e-6, are skipped; the
                // vertex sum is three times the centroid, so it orders faces the same way.
                if (n.length() > 1e-6f && measure(p0 + p1 + p2) > best) {
                    best = measure(p0 + p1 + p2);
                    normal = n.normalized();
                }
            }
            // Stays the zero vector if every face is degenerate, which then fails the checks.
            return normal;
        };
        EXPECT_GT(outermost([](const Vector& p) { return p.y; }).y, 0.5f);
        EXPECT_LT(outermost([](const Vector& p) { return -p.z; }).z, -0.3f);
    }

    // The hat covers the crown: every head point above hat_bone lies inside the hat's
    // outline at its height and below its top.
    const Accessory hat = readAccessory("hat.3ds");
    // Hat vertices are compared directly with the head offsets, so the hat's coordinates are taken
    // as relative to hat_bone.
    float hatTop = -1e9f, brim = 0;
    for (const Vector& p : hat.vertices) {
        hatTop = std::max(hatTop, p.y);
        brim = std::max(brim, std::fabs(p.x));
    }
    // The hat's top is above the head's and less than 3 units higher, and its widest |x| exceeds
    // the head's.
    EXPECT_GT(hatTop, headTop);
    EXPECT_LT(hatTop, headTop + 3);
    EXPECT_GT(brim, headWidth);
    for (const Vector& p : head) {
        // Only head points more than 0.5 above hat_bone are checked.
        if (p.y < 0.5f) continue;
        float wall = 0;
        for (const Vector& h : hat.vertices)
            if (std::fabs(h.y - p.y) < 1.5f && h.y > 0.5f) wall = std::max(wall, std::fabs(h.x));
        EXPECT_LT(std::fabs(p.x), wall) << "head point " << p.x << ", " << p.y;
    }

    // The glasses sit in front of the eyes, below hat_bone, their temples just clear of
    // the head and its ears.
    const Accessory glasses = readAccessory("glasses.3ds");
    float front = 1e9f, top = -1e9f, bottom = 1e9f, wide = 0;
    for (const Vector& p : glasses.vertices) {
        front = std::min(front, p.z);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
        wide = std::max(wide, std::fabs(p.x));
    }
    // Frontmost z of head points between 1 and 2.5 units off centre in x and within the glasses'
    // height span; it stays 1e9 if there are none.
    float face = 1e9f;
    for (const Vector& p : head)
        if (std::fabs(p.x) > 1 && std::fabs(p.x) < 2.5f && p.y > bottom && p.y < top)
            face = std::min(face, p.z);
    // The glasses lie ahead of that face (smaller z) by less than 3 units, entirely below
    // hat_bone, and at most 2 units wider than the head.
    EXPECT_LT(front, face);
    EXPECT_GT(front, face - 3);
    EXPECT_LT(top, 0);
    EXPECT_GT(wide, headWidth);
    EXPECT_LT(wide, headWidth + 2);
}

} // namespace
