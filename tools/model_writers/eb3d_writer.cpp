/*
 * Serialises an eb3d::Model as nested EB3D chunks. Eb3dChunkBuilder keeps a stack of open length
 * fields: each begin() pushes one and the matching end() pops and fills it, so writers nest chunks
 * simply by calling each other between begin and end, and every end() must pair with the latest
 * open begin(). modelBytes opens the outer EB3D chunk, then writes textures, brushes and the node
 * tree, with each node holding its mesh, bone, keys, animation and child nodes.
 */
#include "model_writers/eb3d_writer.h"

#include <algorithm>

namespace eb3d {

void Eb3dChunkBuilder::begin(const std::string& tag) {
    // The tag always takes exactly four bytes: shorter tags are padded with spaces and longer ones
    // cut to their first four characters.
    for (size_t i = 0; i < 4; ++i) put8(i < tag.size() ? tag[i] : ' ');
    // Records where the length field starts so end() can fill it once the body is known.
    open_.push_back(size());
    put32(0);
}

void Eb3dChunkBuilder::end() {
    const size_t lengthField = open_.back();
    open_.pop_back();
    // The length counts only what follows the length field, for example a field at offset 4 with
    // the buffer at 20 bytes gives 20 - 4 - 4 = 12.
    patch32(lengthField, static_cast<uint32_t>(size() - lengthField - 4));
}

namespace {

void putVec3(ByteBuilder& out, const Vec3& v) {
    out.putFloat(v.x);
    out.putFloat(v.y);
    out.putFloat(v.z);
}

void putQuaternion(ByteBuilder& out, const Quaternion& q) {
    out.putFloat(q.w);
    out.putFloat(q.x);
    out.putFloat(q.y);
    out.putFloat(q.z);
}

void putColor(ByteBuilder& out, const Color& c) {
    out.putFloat(c.red);
    out.putFloat(c.green);
    out.putFloat(c.blue);
    out.putFloat(c.alpha);
}

void writeVertices(Eb3dChunkBuilder& out, const VertexBlock& block) {
    out.begin("VRTS");
    out.putInt(block.flags);
    out.putInt(block.texCoordSets);
    out.putInt(block.texCoordSetSize);
    // Negative counts are treated as 0, so 2 sets of size 2 give 4 floats per vertex, and a
    // negative count gives none.
    const size_t coordCount =
        static_cast<size_t>(std::max(0, block.texCoordSets) * std::max(0, block.texCoordSetSize));
    for (const Vertex& vertex : block.vertices) {
        putVec3(out, vertex.position);
        // Normals and colours are written only when the block's flags say so, and that must match
        // how a reader parses the block.
        if (block.flags & vertexNormals) putVec3(out, vertex.normal);
        if (block.flags & vertexColors) putColor(out, vertex.color);
        for (size_t i = 0; i < coordCount; ++i)
            out.putFloat(i < vertex.texCoords.size() ? vertex.texCoords[i] : 0.0f);
    }
    out.end();
}

void writeTriangles(Eb3dChunkBuilder& out, const Triangles& triangles) {
    out.begin("TRIS");
    out.putInt(triangles.brushId);
    for (const auto& triangle : triangles.indices)
        for (int32_t index : triangle) out.putInt(index);
    out.end();
}

void writeMesh(Eb3dChunkBuilder& out, const Mesh& mesh) {
    out.begin("MESH");
    out.putInt(mesh.brushId);
    for (const VertexBlock& block : mesh.vertexBlocks) writeVertices(out, block);
    for (const Triangles& triangles : mesh.triangleLists) writeTriangles(out, triangles);
    out.end();
}

void writeBone(Eb3dChunkBuilder& out, const std::vector<BoneWeight>& weights) {
    out.begin("BONE");
    for (const BoneWeight& weight : weights) {
        out.putInt(weight.vertex);
        out.putFloat(weight.weight);
    }
    out.end();
}

void writeKeys(Eb3dChunkBuilder& out, const KeySet& keySet) {
    out.begin("KEYS");
    out.putInt(keySet.flags);
    for (const Key& key : keySet.keys) {
        out.putInt(key.frame);
        if (keySet.flags & keyPosition) putVec3(out, key.position);
        if (keySet.flags & keyScale) putVec3(out, key.scale);
        if (keySet.flags & keyRotation) putQuaternion(out, key.rotation);
    }
    out.end();
}

void writeAnimation(Eb3dChunkBuilder& out, const Animation& animation) {
    out.begin("ANIM");
    out.putInt(animation.flags);
    out.putInt(animation.frames);
    out.putFloat(animation.fps);
    out.end();
}

} // namespace

void writeTextures(Eb3dChunkBuilder& out, const std::vector<Texture>& textures) {
    out.begin("TEXS");
    for (const Texture& texture : textures) {
        out.putString(texture.file);
        out.putInt(texture.flags);
        out.putInt(texture.blend);
        out.putFloat(texture.xPos);
        out.putFloat(texture.yPos);
        out.putFloat(texture.xScale);
        out.putFloat(texture.yScale);
        out.putFloat(texture.rotation);
    }
    out.end();
}

void writeBrushes(Eb3dChunkBuilder& out, const std::vector<Brush>& brushes) {
    // Every brush writes the same number of texture slots, the longest textureIds list, so the
    // chunk has one fixed stride after its count.
    size_t slots = 0;
    for (const Brush& brush : brushes) slots = std::max(slots, brush.textureIds.size());
    out.begin("BRUS");
    out.putInt(static_cast<int32_t>(slots));
    for (const Brush& brush : brushes) {
        out.putString(brush.name);
        out.putFloat(brush.color.red);
        out.putFloat(brush.color.green);
        out.putFloat(brush.color.blue);
        out.putFloat(brush.color.alpha);
        out.putFloat(brush.shininess);
        out.putInt(brush.blend);
        out.putInt(brush.fx);
        for (size_t slot = 0; slot < slots; ++slot)
            out.putInt(slot < brush.textureIds.size() ? brush.textureIds[slot] : -1);
    }
    out.end();
}

void writeNode(Eb3dChunkBuilder& out, const Node& node) {
    out.begin("NODE");
    out.putString(node.name);
    putVec3(out, node.position);
    putVec3(out, node.scale);
    putQuaternion(out, node.rotation);
    // Sub-chunks follow the order mesh, bone, keys, animation, children; children recurse, so the
    // nesting depth follows the node tree.
    if (node.mesh) writeMesh(out, *node.mesh);
    if (node.bone) writeBone(out, *node.bone);
    for (const KeySet& keySet : node.keySets) writeKeys(out, keySet);
    if (node.animation) writeAnimation(out, *node.animation);
    for (const Node& child : node.children) writeNode(out, child);
    out.end();
}

std::vector<uint8_t> modelBytes(const Model& model) {
    Eb3dChunkBuilder out;
    out.begin("EB3D");
    out.putInt(model.version);
    // Empty texture or brush lists produce no chunk at all rather than an empty one.
    if (!model.textures.empty()) writeTextures(out, model.textures);
    if (!model.brushes.empty()) writeBrushes(out, model.brushes);
    for (const Node& node : model.nodes) writeNode(out, node);
    out.end();
    return out.bytes();
}

} // namespace eb3d
