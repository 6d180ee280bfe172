#pragma once

#include "model_writers/byte_builder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes 3D Studio .3ds files: the editor part (materials, named triangle meshes) and,
// when given, the keyframer part (nodes with their tracks). Everything is written as
// given, in the file's own conventions: z up, texture v counted upward from the
// picture's bottom. The u16 counts of the format are the caller's to respect: longer
// lists throw std::length_error. For layouts the model types cannot express, use
// ThreeDsChunkBuilder directly.
namespace three_ds {

// A chunk: u16 id, u32 length of the whole chunk (its 6-byte header included).
class ThreeDsChunkBuilder : public ByteBuilder {
public:
    void begin(uint16_t id);
    void end();

private:
    std::vector<size_t> open_;
};

namespace chunk {
constexpr uint16_t main = 0x4D4D;
constexpr uint16_t editor = 0x3D3D;
constexpr uint16_t object = 0x4000;
constexpr uint16_t triangleMesh = 0x4100;
constexpr uint16_t vertices = 0x4110;
constexpr uint16_t faces = 0x4120;
constexpr uint16_t faceMaterial = 0x4130;
constexpr uint16_t texCoords = 0x4140;
constexpr uint16_t localSystem = 0x4160;
constexpr uint16_t material = 0xAFFF;
constexpr uint16_t materialName = 0xA000;
constexpr uint16_t diffuse = 0xA020;
constexpr uint16_t colorFloats = 0x0010;
constexpr uint16_t colorBytes = 0x0011;
constexpr uint16_t textureMap = 0xA200;
constexpr uint16_t mapFile = 0xA300;
constexpr uint16_t keyframer = 0xB000;
constexpr uint16_t keyframerHeader = 0xB00A;
constexpr uint16_t currentFrame = 0xB009;
constexpr uint16_t objectNode = 0xB002;
constexpr uint16_t nodeHeader = 0xB010;
constexpr uint16_t instanceName = 0xB011;
constexpr uint16_t pivot = 0xB013;
constexpr uint16_t boundingBox = 0xB014;
constexpr uint16_t positionTrack = 0xB020;
constexpr uint16_t rotationTrack = 0xB021;
constexpr uint16_t scaleTrack = 0xB022;
constexpr uint16_t nodeId = 0xB030;
} // namespace chunk

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct TexCoord {
    float u = 0, v = 0;
};
struct Face {
    uint16_t a = 0, b = 0, c = 0;
    uint16_t flags = 0;
};

// A 0x4130 chunk: the faces (indices into the mesh's face list) that use a material.
struct FaceGroup {
    std::string material;
    std::vector<uint16_t> faces;
};

// A 0x4100 chunk, its sub-chunks written as vertices, texture coordinates (when any),
// local system (when given), faces with their groups.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<TexCoord> texCoords;
    // x axis, y axis, z axis, origin.
    std::optional<std::array<float, 12>> localSystem;
    std::vector<Face> faces;
    std::vector<FaceGroup> faceGroups;
};

// A 0x4000 chunk.
struct Object {
    std::string name;
    std::vector<TriangleMesh> meshes;
};

// A 0xAFFF chunk: the diffuse colour is written as floats, as bytes, or not at all.
struct Material {
    std::string name;
    std::optional<std::array<float, 3>> diffuse;
    std::optional<std::array<uint8_t, 3>> diffuseBytes;
    std::string textureFile; // a texture map when not empty
};

// Track keys carry no spline values (spline flags 0).
struct PositionKey {
    uint32_t frame = 0;
    Vec3 position;
};
struct RotationKey {
    uint32_t frame = 0;
    float angle = 0; // radians, relative to the track's previous key
    Vec3 axis;
};
struct ScaleKey {
    uint32_t frame = 0;
    Vec3 scale{1, 1, 1};
};

// A 0xB002 chunk; tracks are written only when they hold keys.
struct KeyframerNode {
    std::string name; // an object's name, or "$$$DUMMY"
    uint16_t parentId = 0xFFFF;
    std::string instanceName; // written when not empty
    std::optional<Vec3> pivot;
    std::optional<uint16_t> nodeId;
    std::vector<PositionKey> positionKeys;
    std::vector<RotationKey> rotationKeys;
    std::vector<ScaleKey> scaleKeys;
};

struct Keyframer {
    // The animation length in frames; without one, no header chunk is written.
    std::optional<uint16_t> length = 0;
    std::vector<KeyframerNode> nodes;
};

// The file: the editor chunk (materials first, then objects) and the keyframer when
// given.
struct Model {
    std::vector<Material> materials;
    std::vector<Object> objects;
    std::optional<Keyframer> keyframer;
};

std::vector<uint8_t> modelBytes(const Model& model);

} // namespace three_ds
