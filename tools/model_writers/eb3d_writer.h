#pragma once

#include "model_writers/byte_builder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes models in the engine's chunked EB3D format (files with the extension "e3d"):
// a model as plain data, written as given, in the engine's own coordinates. Nothing is
// checked: indices, counts and names go into the file as they are, so tests can also
// write files that a reader must refuse. For layouts the model types cannot express
// (unknown tags, chunks out of order, bodies cut short) use Eb3dChunkBuilder directly.
namespace eb3d {

// A chunk: four tag characters, the body's length (header not counted), the body.
class Eb3dChunkBuilder : public ByteBuilder {
public:
    // Starts a chunk; its length is filled in by the matching end().
    void begin(const std::string& tag);
    void end();

private:
    std::vector<size_t> open_;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
// Stored w, x, y, z, as the engine's quaternions.
struct Quaternion {
    float w = 1, x = 0, y = 0, z = 0;
};
struct Color {
    float red = 1, green = 1, blue = 1, alpha = 1;
};

struct Texture {
    std::string file;
    int32_t flags = 1; // low 16 bits: load flags; 0x10000: coordinate set 1
    int32_t blend = 2;
    float xPos = 0, yPos = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;
};

// The brushes of a model go into one BRUS chunk whose slot count is the longest
// textureIds list; shorter lists are filled with -1 (empty slot).
struct Brush {
    std::string name;
    Color color;
    float shininess = 0;
    int32_t blend = 0;
    int32_t fx = 0;
    std::vector<int32_t> textureIds;
};

constexpr int32_t vertexNormals = 1;
constexpr int32_t vertexColors = 2;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color;
    // texCoordSets x texCoordSetSize floats of the block, set after set; missing ones are
    // written as 0, surplus ones dropped.
    std::vector<float> texCoords;
};

// One VRTS chunk.
struct VertexBlock {
    int32_t flags = 0; // vertexNormals | vertexColors
    int32_t texCoordSets = 0;
    int32_t texCoordSetSize = 0;
    std::vector<Vertex> vertices;
};

// One TRIS chunk.
struct Triangles {
    int32_t brushId = -1;
    std::vector<std::array<int32_t, 3>> indices;
};

struct Mesh {
    int32_t brushId = -1;
    std::vector<VertexBlock> vertexBlocks;
    std::vector<Triangles> triangleLists;
};

struct BoneWeight {
    int32_t vertex = 0;
    float weight = 0;
};

constexpr int32_t keyPosition = 1;
constexpr int32_t keyScale = 2;
constexpr int32_t keyRotation = 4;

struct Key {
    int32_t frame = 0;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    Quaternion rotation;
};

// One KEYS chunk: every key carries the kinds its flags name.
struct KeySet {
    int32_t flags = 0; // keyPosition | keyScale | keyRotation
    std::vector<Key> keys;
};

// One ANIM chunk.
struct Animation {
    int32_t flags = 0;
    int32_t frames = 0;
    float fps = 60;
};

// A NODE chunk; its sub-chunks are written as MESH, BONE, KEYS..., ANIM, child NODEs.
struct Node {
    std::string name;
    Vec3 position;
    Vec3 scale{1, 1, 1};
    Quaternion rotation;
    std::optional<Mesh> mesh;
    // A bone's weights; present (even empty) makes the node a bone.
    std::optional<std::vector<BoneWeight>> bone;
    std::vector<KeySet> keySets;
    std::optional<Animation> animation;
    std::vector<Node> children;
};

// The file: one EB3D chunk holding a TEXS chunk (when there are textures), a BRUS chunk
// (when there are brushes) and the top-level nodes.
struct Model {
    int32_t version = 1;
    std::vector<Texture> textures;
    std::vector<Brush> brushes;
    std::vector<Node> nodes;
};

std::vector<uint8_t> modelBytes(const Model& model);

// The chunks one at a time, for files assembled by hand.
void writeTextures(Eb3dChunkBuilder& out, const std::vector<Texture>& textures);
void writeBrushes(Eb3dChunkBuilder& out, const std::vector<Brush>& brushes);
void writeNode(Eb3dChunkBuilder& out, const Node& node);

} // namespace eb3d
