/*
 * Serialises a three_ds::Model as nested .3ds chunks. ThreeDsChunkBuilder keeps a stack of chunk
 * start offsets: begin() writes the id and a zero length, and end() patches in the whole chunk's
 * size, so begin and end calls must nest. modelBytes writes a main chunk containing the editor
 * chunk (materials, then objects with their meshes) and, when present, the keyframer chunk with
 * its nodes and tracks. Lists over 65535 entries throw std::length_error from count16 partway
 * through, and no bytes are returned.
 */
#include "model_writers/three_ds_writer.h"

#include <limits>
#include <stdexcept>

namespace three_ds {

void ThreeDsChunkBuilder::begin(uint16_t id) {
    open_.push_back(size());
    put16(id);
    put32(0);
}

void ThreeDsChunkBuilder::end() {
    const size_t start = open_.back();
    open_.pop_back();
    // The length includes the 6-byte header, so the length field sits 2 bytes after the chunk
    // start, and an empty chunk gets length 6.
    patch32(start + 2, static_cast<uint32_t>(size() - start));
}

namespace {

// Throws instead of truncating, because a count cast to 16 bits would wrap and mislabel the list.
uint16_t count16(size_t count, const char* what) {
    if (count > std::numeric_limits<uint16_t>::max())
        throw std::length_error(std::string("too many ") + what + " for a .3ds file");
    return static_cast<uint16_t>(count);
}

void putVec3(ByteBuilder& out, const Vec3& v) {
    out.putFloat(v.x);
    out.putFloat(v.y);
    out.putFloat(v.z);
}

void writeMaterial(ThreeDsChunkBuilder& out, const Material& material) {
    out.begin(chunk::material);
    out.begin(chunk::materialName);
    out.putString(material.name);
    out.end();
    // One diffuse chunk holds a float colour, a byte colour, or both, in that order; with neither,
    // no diffuse chunk is written.
    if (material.diffuse || material.diffuseBytes) {
        out.begin(chunk::diffuse);
        if (material.diffuse) {
            out.begin(chunk::colorFloats);
            for (float component : *material.diffuse) out.putFloat(component);
            out.end();
        }
        if (material.diffuseBytes) {
            out.begin(chunk::colorBytes);
            for (uint8_t component : *material.diffuseBytes) out.put8(component);
            out.end();
        }
        out.end();
    }
    if (!material.textureFile.empty()) {
        out.begin(chunk::textureMap);
        out.begin(chunk::mapFile);
        out.putString(material.textureFile);
        out.end();
        out.end();
    }
    out.end();
}

void writeTriangleMesh(ThreeDsChunkBuilder& out, const TriangleMesh& mesh) {
    out.begin(chunk::triangleMesh);
    out.begin(chunk::vertices);
    out.put16(count16(mesh.vertices.size(), "vertices"));
    for (const Vec3& vertex : mesh.vertices) putVec3(out, vertex);
    out.end();
    if (!mesh.texCoords.empty()) {
        out.begin(chunk::texCoords);
        out.put16(count16(mesh.texCoords.size(), "texture coordinates"));
        for (const TexCoord& coord : mesh.texCoords) {
            out.putFloat(coord.u);
            out.putFloat(coord.v);
        }
        out.end();
    }
    if (mesh.localSystem) {
        out.begin(chunk::localSystem);
        for (float value : *mesh.localSystem) out.putFloat(value);
        out.end();
    }
    // Face material groups are written inside the faces chunk, after the face records, so the
    // first end() below closes the faces chunk and the second closes the mesh.
    out.begin(chunk::faces);
    out.put16(count16(mesh.faces.size(), "faces"));
    for (const Face& face : mesh.faces) {
        out.put16(face.a);
        out.put16(face.b);
        out.put16(face.c);
        out.put16(face.flags);
    }
    for (const FaceGroup& group : mesh.faceGroups) {
        out.begin(chunk::faceMaterial);
        out.putString(group.material);
        out.put16(count16(group.faces.size(), "faces in a group"));
        for (uint16_t face : group.faces) out.put16(face);
        out.end();
    }
    out.end();
    out.end();
}

void writeObject(ThreeDsChunkBuilder& out, const Object& object) {
    out.begin(chunk::object);
    out.putString(object.name);
    for (const TriangleMesh& mesh : object.meshes) writeTriangleMesh(out, mesh);
    out.end();
}

// Flags, 8 unused bytes, the key count as 32 bits.
void putTrackHeader(ByteBuilder& out, size_t keyCount) {
    out.put16(0);
    for (int i = 0; i < 8; ++i) out.put8(0);
    // The key count is limited to 16 bits but stored in a 32-bit field.
    out.put32(count16(keyCount, "keys in a track"));
}

void putKeyHeader(ByteBuilder& out, uint32_t frame) {
    out.put32(frame);
    // The zero after the frame is the key's spline flags, so no spline values follow.
    out.put16(0);
}

void writeNode(ThreeDsChunkBuilder& out, const KeyframerNode& node) {
    out.begin(chunk::objectNode);
    out.begin(chunk::nodeHeader);
    out.putString(node.name);
    // Two zero 16-bit fields precede the parent id.
    out.put16(0);
    out.put16(0);
    out.put16(node.parentId);
    out.end();
    if (!node.instanceName.empty()) {
        out.begin(chunk::instanceName);
        out.putString(node.instanceName);
        out.end();
    }
    if (node.pivot) {
        out.begin(chunk::pivot);
        putVec3(out, *node.pivot);
        out.end();
    }
    if (!node.positionKeys.empty()) {
        out.begin(chunk::positionTrack);
        putTrackHeader(out, node.positionKeys.size());
        for (const PositionKey& key : node.positionKeys) {
            putKeyHeader(out, key.frame);
            putVec3(out, key.position);
        }
        out.end();
    }
    if (!node.rotationKeys.empty()) {
        out.begin(chunk::rotationTrack);
        putTrackHeader(out, node.rotationKeys.size());
        for (const RotationKey& key : node.rotationKeys) {
            putKeyHeader(out, key.frame);
            out.putFloat(key.angle);
            putVec3(out, key.axis);
        }
        out.end();
    }
    if (!node.scaleKeys.empty()) {
        out.begin(chunk::scaleTrack);
        putTrackHeader(out, node.scaleKeys.size());
        for (const ScaleKey& key : node.scaleKeys) {
            putKeyHeader(out, key.frame);
            putVec3(out, key.scale);
        }
        out.end();
    }
    // The node id chunk comes after the tracks and is written only when an id is given.
    if (node.nodeId) {
        out.begin(chunk::nodeId);
        out.put16(*node.nodeId);
        out.end();
    }
    out.end();
}

void writeKeyframer(ThreeDsChunkBuilder& out, const Keyframer& keyframer) {
    out.begin(chunk::keyframer);
    // The header chunk is written only when a length is set.
    if (keyframer.length) {
        out.begin(chunk::keyframerHeader);
        out.put16(5);
        out.putString("");
        out.put16(*keyframer.length);
        out.end();
    }
    for (const KeyframerNode& node : keyframer.nodes) writeNode(out, node);
    out.end();
}

} // namespace

std::vector<uint8_t> modelBytes(const Model& model) {
    ThreeDsChunkBuilder out;
    out.begin(chunk::main);
    out.begin(chunk::editor);
    for (const Material& material : model.materials) writeMaterial(out, material);
    for (const Object& object : model.objects) writeObject(out, object);
    out.end();
    // The keyframer is a sibling of the editor chunk inside the main chunk, so the editor is
    // closed first.
    if (model.keyframer) writeKeyframer(out, *model.keyframer);
    out.end();
    return out.bytes();
}

} // namespace three_ds
