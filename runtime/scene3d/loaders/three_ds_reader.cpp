/*
 * Reads a 3DS file's chunk tree into a Mesh root. Each triangle-mesh object becomes a child mesh,
 * and keyframer nodes then re-parent those meshes into a hierarchy and attach their animation
 * keys. `ThreeDSReader::load` reads the whole file and hands it to a one-off `ThreeDSLoad`. That
 * object walks the top chunks: the editor chunk gives materials and objects, and the keyframer
 * gives nodes. Chunks are consumed in file order, so a material must come before the faces that
 * name it, and a node must come after its parent. All reads go through `Cursor` and
 * `forEachChunk`, which clamp to each chunk's end.
 */
#include "scene3d/loaders/three_ds_reader.h"

#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "scene3d/animation/animation.h"
#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/loaders/model_conversion.h"
#include "scene3d/materials/materials.h"
#include "scene3d/meshes/meshes.h"

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

namespace chunk {
// Chunk ids the reader acts on; every visitor ignores any other id.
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
constexpr uint16_t objectNode = 0xB002;
constexpr uint16_t nodeHeader = 0xB010;
constexpr uint16_t instanceName = 0xB011;
constexpr uint16_t pivot = 0xB013;
constexpr uint16_t positionTrack = 0xB020;
constexpr uint16_t rotationTrack = 0xB021;
constexpr uint16_t scaleTrack = 0xB022;
constexpr uint16_t nodeId = 0xB030;
} // namespace chunk

// A parent id of this value in the file also means "attach to the root".
constexpr uint16_t noNode = 0xFFFF;
// A two-byte id followed by a four-byte length.
constexpr size_t headerSize = 6;

// A chunk's data, from after its header to its end.
struct Chunk {
    uint16_t id;
    // The offset just past the header; `end` never passes the parent's end.
    size_t data;
    size_t end;
};

// Reads little-endian values between a position and an end. A value that would cross the
// end reads as zero and leaves the cursor at the end, so every later read is zero too.
class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t at, size_t end) : bytes_(bytes), at_(at), end_(end) {}
    Cursor(const uint8_t* bytes, const Chunk& chunk) : Cursor(bytes, chunk.data, chunk.end) {}

    size_t at() const { return at_; }
    uint16_t u16() {
        if (!has(2)) return 0;
        const uint16_t value = bytes_[at_] | bytes_[at_ + 1] << 8;
        at_ += 2;
        return value;
    }
    uint32_t u32() {
        // Two statements guarantee that the low half is read first, which a single expression
        // would leave unspecified.
        const uint32_t low = u16();
        return low | static_cast<uint32_t>(u16()) << 16;
    }
    float f32() {
        const uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    uint8_t u8() { return has(1) ? bytes_[at_++] : 0; }
    Vector vector() {
        // Kept as separate declarations so that x, y and z are read in order.
        const float x = f32(), y = f32();
        return {x, y, f32()};
    }
    // Written as `count <= end_ - at_` so that the sum cannot overflow. A skip past the end stops
    // at the end.
    void skip(size_t count) { at_ = count <= end_ - at_ ? at_ + count : end_; }
    // Up to a NUL, or to the end when there is none.
    std::string string() {
        // The search never passes `end_`. For example, "ab\0c" yields "ab" and leaves the cursor
        // on "c".
        const void* nul = std::memchr(bytes_ + at_, 0, end_ - at_);
        const size_t stop = nul ? static_cast<const uint8_t*>(nul) - bytes_ : end_;
        std::string text(reinterpret_cast<const char*>(bytes_ + at_), stop - at_);
        at_ = nul ? stop + 1 : end_;
        return text;
    }

private:
    // A short read moves the cursor to the end, so every read after it also gives zero.
    bool has(size_t count) {
        if (count <= end_ - at_) return true;
        at_ = end_;
        return false;
    }

    const uint8_t* bytes_;
    size_t at_, end_;
};

// The chunks from a position to a parent's end, in order, until a chunk id 0. A length
// too short for a header ends the list rather than repeat the same chunk forever; one
// that runs past the parent is cut at the parent's end, which ends the list after it.
template <class Visit> void forEachChunk(const uint8_t* bytes, size_t at, size_t end, Visit visit) {
    // `at <= end` is tested first so that `end - at` cannot wrap.
    while (at <= end && end - at >= headerSize) {
        Cursor header(bytes, at, end);
        const uint16_t id = header.u16();
        const uint32_t length = header.u32();
        // A length below six, for example 4, would stall `at` on the same chunk.
        if (id == 0 || length < headerSize) return;
        // For example, with the parent ending at 100, a chunk at 90 of length 30 ends at 100.
        const size_t chunkEnd = length < end - at ? at + length : end;
        visit(Chunk{id, at + headerSize, chunkEnd});
        at = chunkEnd;
    }
}

struct Face {
    int corners[3];
    int material; // index into the mesh's brushes
};

// An entity that a keyframer node has placed, and its level in the file: 1 for a node
// without a parent, 0 for the root that the reader makes above them.
struct PlacedNode {
    Entity* entity;
    int depth;
};

// One load: the reader's state lives only as long as the file is being read.
class ThreeDSLoad {
public:
    // Bit `loadStaticMesh` drops tracks and the Animator; bit `loadAnimationOnly` drops vertices,
    // faces, coordinates and materials.
    ThreeDSLoad(const std::vector<uint8_t>& bytes, const Transform& conversion, int flags)
        : bytes_(bytes.data()), size_(bytes.size()), conversion_(conversion),
          skipTracks_(flags & loadStaticMesh), skipGeometry_(flags & loadAnimationOnly) {}

    Mesh* read();

private:
    // Starts after whatever the cursor has already read from the parent's data, such as an
    // object's name or a face list.
    template <class Visit> void forEachSubChunk(const Cursor& after, const Chunk& parent, Visit v) {
        forEachChunk(bytes_, after.at(), parent.end, v);
    }

    // An identity conversion is skipped entirely, so coordinates pass through unchanged.
    Vector point(const Vector& p) const {
        return conversion_.converting ? conversion_.tform.transformPoint(p) : p;
    }
    Vector direction(const Vector& v) const {
        return conversion_.converting ? conversion_.tform.matrix.transformVector(v) : v;
    }

    void readEditor(const Chunk& editor);
    void readMaterial(const Chunk& material);
    void readObject(const Chunk& object);
    void readTriangleMesh(const std::string& name, const Chunk& mesh);
    void readVertices(const Chunk& vertices);
    void readFaces(const Chunk& faces);
    void readTexCoords(const Chunk& coords);
    void readKeyframer(const Chunk& keyframer);
    void readNode(const Chunk& node);
    void readTrack(const Chunk& track, Animation& keys);

    const uint8_t* bytes_;
    size_t size_;
    ModelConversion conversion_;
    bool skipTracks_, skipGeometry_;
    // Every mesh is parented here first; nodes may later move it.
    Mesh* root_ = nullptr;
    // Each load starts from no length: a file without a keyframer header must not inherit
    // the length of the file loaded before it.
    uint32_t animationLength_ = 0;
    // Brushes by material name, filled as materials are read and used by faces read after them.
    std::map<std::string, Brush> materials_;
    // Meshes by object name that no node has claimed yet.
    std::map<std::string, Mesh*> objects_;
    // Placed entities by node id, so that later nodes can name them as parents.
    std::map<int, PlacedNode> nodes_;
    // Set by a node that would sit deeper than a model may: the file is then refused.
    bool tooDeep_ = false;
    // The mesh being read: its faces, and the brushes they name by index (0: default).
    std::vector<Face> faces_;
    std::vector<Brush> faceBrushes_;
};

Mesh* ThreeDSLoad::read() {
    Cursor header(bytes_, 0, size_);
    // The header is checked before the root is made, so a file of another kind allocates nothing.
    if (size_ < headerSize || header.u16() != chunk::main) return nullptr;
    const uint32_t length = header.u32();
    // For example, in a 100-byte file, a length of 50 ends the walk at 50, a length of 3 at 6, and
    // a length of 200 at 100.
    const size_t end = length < size_ ? std::max<size_t>(length, headerSize) : size_;
    root_ = new Mesh;
    forEachChunk(bytes_, headerSize, end, [&](const Chunk& part) {
        if (part.id == chunk::editor) readEditor(part);
        if (part.id == chunk::keyframer) readKeyframer(part);
    });
    // A single node that is too deep refuses the whole file.
    if (tooDeep_) {
        delete root_;
        return nullptr;
    }
    return root_;
}

void ThreeDSLoad::readEditor(const Chunk& editor) {
    forEachChunk(bytes_, editor.data, editor.end, [&](const Chunk& part) {
        if (part.id == chunk::object) readObject(part);
        // Objects are still read on animation-only loads, so that nodes have meshes to place.
        if (part.id == chunk::material && !skipGeometry_) readMaterial(part);
    });
}

void ThreeDSLoad::readMaterial(const Chunk& material) {
    Brush brush;
    std::string name, textureFile;
    forEachChunk(bytes_, material.data, material.end, [&](const Chunk& part) {
        Cursor data(bytes_, part);
        switch (part.id) {
        case chunk::materialName: name = data.string(); break;
        case chunk::diffuse: {
            Vector colour;
            forEachChunk(bytes_, part.data, part.end, [&](const Chunk& value) {
                Cursor channels(bytes_, value);
                if (value.id == chunk::colorFloats) colour = channels.vector();
                if (value.id == chunk::colorBytes) {
                    // Split across statements so that red, green and blue are read in order.
                    const float red = channels.u8(), green = channels.u8();
                    // For example, bytes (255, 128, 0) give about (1, 0.502, 0).
                    colour = Vector(red, green, channels.u8()) / 255;
                }
            });
            brush.setColor(colour.x, colour.y, colour.z);
            break;
        }
        case chunk::textureMap:
            forEachChunk(bytes_, part.data, part.end, [&](const Chunk& map) {
                if (map.id == chunk::mapFile) textureFile = Cursor(bytes_, map).string();
            });
            break;
        default: break;
        }
    });
    // A textured material's colour is reset to white, replacing its diffuse colour.
    if (!textureFile.empty()) {
        brush.setTexture(0, Texture(textureFile, 0), 0);
        brush.setColor(1, 1, 1);
    }
    // An unnamed material is dropped; a repeated name replaces the earlier brush.
    if (!name.empty()) materials_[name] = brush;
}

void ThreeDSLoad::readObject(const Chunk& object) {
    Cursor data(bytes_, object);
    // The object's name comes before its sub-chunks, which `forEachSubChunk` then reads from after
    // it.
    const std::string name = data.string();
    forEachSubChunk(data, object, [&](const Chunk& part) {
        if (part.id == chunk::triangleMesh) readTriangleMesh(name, part);
    });
}

void ThreeDSLoad::readTriangleMesh(const std::string& name, const Chunk& meshChunk) {
    Mesh* mesh = new Mesh;
    mesh->setName(name);
    // Parented to the root until a node claims it; meshes no node names stay there.
    mesh->setParent(root_);
    // A later object with the same name replaces this map entry, so nodes can reach only the last
    // one.
    objects_[name] = mesh;
    Transform local;
    faces_.clear();
    // Slot 0 is the default brush for faces that no material group lists.
    faceBrushes_.assign(1, Brush());
    // Both exits below call `MeshLoader::end`, so builds stay balanced.
    MeshLoader::begin();
    forEachChunk(bytes_, meshChunk.data, meshChunk.end, [&](const Chunk& part) {
        switch (part.id) {
        case chunk::vertices:
            if (!skipGeometry_) readVertices(part);
            break;
        case chunk::faces:
            if (!skipGeometry_) readFaces(part);
            break;
        case chunk::texCoords:
            if (!skipGeometry_) readTexCoords(part);
            break;
        case chunk::localSystem: {
            Cursor data(bytes_, part);
            const Vector i = data.vector(), j = data.vector(), k = data.vector();
            local = Transform(Matrix(i, j, k), data.vector());
            // Conjugating by the conversion expresses the file's local frame in engine
            // coordinates, matching the already converted vertices.
            if (conversion_.converting)
                local = conversion_.tform * local * conversion_.tform.inverse();
            break;
        }
        default: break;
        }
    });
    // Set before the early return, so animation-only loads still place the mesh.
    mesh->setWorldTform(local);
    if (skipGeometry_) {
        MeshLoader::end(nullptr);
        return;
    }
    // `readVertices` stored converted file-space positions; these lines move them into the mesh's
    // own space, which is `local`.
    const Transform toLocal = local.inverse();
    const int vertexCount = MeshLoader::vertexCount();
    for (int index = 0; index < vertexCount; ++index) {
        Surface::Vertex& vertex = MeshLoader::vertex(index);
        const Vector position =
            toLocal.transformPoint({vertex.coords[0], vertex.coords[1], vertex.coords[2]});
        vertex.coords[0] = position.x;
        vertex.coords[1] = position.y;
        vertex.coords[2] = position.z;
    }
    // A run of faces of one material goes to the builder at once.
    std::vector<int> run;
    for (size_t at = 0; at < faces_.size(); ++at) {
        const int* c = faces_[at].corners;
        // A face naming a vertex this mesh lacks is dropped; u16 indices cannot be negative.
        if (c[0] < vertexCount && c[1] < vertexCount && c[2] < vertexCount)
            run.insert(run.end(), {c[0], c[1], c[2]});
        // Only consecutive faces of one material share a run; a material that reappears later
        // starts a new run.
        const bool runEnds =
            at + 1 == faces_.size() || faces_[at + 1].material != faces_[at].material;
        if (runEnds && !run.empty()) {
            MeshLoader::addTriangles(run, faceBrushes_[faces_[at].material]);
            run.clear();
        }
    }
    MeshLoader::end(mesh);
    // Normals are computed after the build, since none are read from the file.
    mesh->updateNormals();
}

void ThreeDSLoad::readVertices(const Chunk& vertices) {
    Cursor data(bytes_, vertices);
    const int count = data.u16();
    Surface::Vertex vertex = MeshLoader::newVertex();
    for (int index = 0; index < count; ++index) {
        // Each position is converted as it is read; the cursor returns zeros once the chunk is
        // exhausted.
        const Vector position = point(data.vector());
        vertex.coords[0] = position.x;
        vertex.coords[1] = position.y;
        vertex.coords[2] = position.z;
        MeshLoader::addVertex(vertex);
    }
}

void ThreeDSLoad::readFaces(const Chunk& faces) {
    Cursor data(bytes_, faces);
    const int count = data.u16();
    // Material groups index faces relative to this chunk, so its first face's slot is remembered.
    const size_t first = faces_.size();
    for (int index = 0; index < count; ++index) {
        const int a = data.u16(), b = data.u16(), c = data.u16();
        // The fourth u16 of each face record is read and discarded.
        data.u16();
        // Swapping the second and third corners reverses the winding under a mirroring conversion.
        faces_.push_back(conversion_.mirrored ? Face{{a, c, b}, 0} : Face{{a, b, c}, 0});
    }
    // Material groups follow the face list inside this chunk.
    forEachSubChunk(data, faces, [&](const Chunk& part) {
        if (part.id != chunk::faceMaterial) return;
        Cursor group(bytes_, part);
        // An unknown name enters the map with a default brush; a material defined after this point
        // is not seen here.
        const auto entry = materials_.try_emplace(group.string()).first;
        faceBrushes_.push_back(entry->second);
        const int material = static_cast<int>(faceBrushes_.size()) - 1;
        const int listed = group.u16();
        for (int index = 0; index < listed; ++index) {
            // Face numbers past this mesh's faces are ignored.
            const size_t face = first + group.u16();
            if (face < faces_.size()) faces_[face].material = material;
        }
    });
}

void ThreeDSLoad::readTexCoords(const Chunk& coords) {
    Cursor data(bytes_, coords);
    const int count = data.u16();
    const int vertexCount = MeshLoader::vertexCount();
    for (int index = 0; index < count; ++index) {
        // v is flipped, and both coordinate sets get the same pair.
        const float u = data.f32(), v = 1 - data.f32();
        // Coordinates beyond the vertices read so far are still consumed but not stored; a
        // coordinate chunk read before the vertex chunk stores nothing.
        if (index >= vertexCount) continue;
        Surface::Vertex& vertex = MeshLoader::vertex(index);
        vertex.texCoords[0][0] = vertex.texCoords[1][0] = u;
        vertex.texCoords[0][1] = vertex.texCoords[1][1] = v;
    }
}

void ThreeDSLoad::readKeyframer(const Chunk& keyframer) {
    forEachChunk(bytes_, keyframer.data, keyframer.end, [&](const Chunk& part) {
        if (part.id == chunk::objectNode) readNode(part);
        if (part.id == chunk::keyframerHeader) {
            Cursor data(bytes_, part);
            // A u16 and a string are skipped before the length.
            data.u16();
            data.string();
            animationLength_ = data.u16();
        }
    });
    // The length used here is whatever the header set. Tracks of nodes read before the header are
    // compared against 0 or against the previous length.
    if (!skipTracks_) root_->setAnimator(new Animator(root_, static_cast<int>(animationLength_)));
}

void ThreeDSLoad::readNode(const Chunk& node) {
    std::string name, instance;
    Vector pivot;
    Animation keys;
    int id = noNode, parentId = noNode;
    forEachChunk(bytes_, node.data, node.end, [&](const Chunk& part) {
        Cursor data(bytes_, part);
        switch (part.id) {
        case chunk::nodeHeader:
            name = data.string();
            data.skip(4);
            // Four bytes after the name are skipped.
            parentId = data.u16();
            break;
        case chunk::instanceName: instance = data.string(); break;
        // The pivot is converted like any point, so it is compared and applied in engine
        // coordinates.
        case chunk::pivot: pivot = point(data.vector()); break;
        case chunk::nodeId: id = data.u16(); break;
        case chunk::positionTrack:
        case chunk::rotationTrack:
        case chunk::scaleTrack:
            if (!skipTracks_) readTrack(part, keys);
            break;
        default: break;
        }
    });
    // A node without a parent sits at depth 1 under the root.
    PlacedNode parent{root_, 0};
    if (parentId != noNode) {
        const auto found = nodes_.find(parentId);
        // A parent that has not been placed yet drops this node, along with everything that would
        // hang from it.
        if (found == nodes_.end()) return;
        parent = found->second;
    }
    // Nodes name their parents by number, so a chain of them can be as long as the file.
    if (parent.depth >= maxModelDepth) {
        tooDeep_ = true;
        return;
    }
    Mesh* entity;
    // This name creates a fresh empty mesh named after the instance, instead of claiming an
    // object.
    if (name == "$$$DUMMY") {
        entity = new Mesh;
        entity->setName(instance);
        entity->setParent(parent.entity);
    } else {
        const auto found = objects_.find(name);
        if (found == objects_.end()) return;
        entity = found->second;
        // Erased so that each object is placed at most once; a second node naming it is dropped.
        objects_.erase(found);
        const float tolerance = 1e-6f;
        if (std::fabs(pivot.x) > tolerance || std::fabs(pivot.y) > tolerance ||
            std::fabs(pivot.z) > tolerance)
            entity->transform(Transform(Matrix(), pivot.negate()));
        // The world transform is saved and restored around the re-parenting, so the mesh stays
        // where it is in the world.
        const Transform world = entity->getWorldTform();
        entity->setParent(parent.entity);
        entity->setWorldTform(world);
    }
    entity->getKeys() = keys;
    // A repeated id replaces the earlier entry for later children.
    if (id != noNode) nodes_[id] = {entity, parent.depth + 1};
}

// Rotation keys are relative: each turns the track on from its previous key.
void ThreeDSLoad::readTrack(const Chunk& track, Animation& keys) {
    Cursor data(bytes_, track);
    // Ten bytes before the key count and two after it are skipped.
    data.skip(10);
    const int count = data.u16();
    data.skip(2);
    Quat rotation;
    for (int index = 0; index < count; ++index) {
        const uint32_t frame = data.u32();
        const uint16_t spline = data.u16();
        // One float is skipped per set bit among bits 1 to 16. For example, spline 0x5 skips two
        // floats.
        for (uint16_t bit = 1; bit <= 16; bit <<= 1)
            if (spline & bit) data.f32();
        // A key past the length is read but not stored; its rotation still joins the running
        // total.
        const bool kept = frame <= animationLength_;
        switch (track.id) {
        case chunk::positionTrack: {
            const Vector position = point(data.vector());
            if (kept) keys.setPositionKey(static_cast<int>(frame), position);
            break;
        }
        case chunk::rotationTrack: {
            float angle = data.f32();
            Vector axis = data.vector();
            // An axis of near-zero length adds no turn, but the key is still set to the running
            // rotation.
            if (axis.length() > 1e-6f) {
                // Under mirroring, the converted axis alone would turn the wrong way, so the
                // angle's sign is reversed.
                if (conversion_.mirrored) angle = -angle;
                axis = direction(axis).normalized();
                const Quat turn(std::cos(angle / 2), axis * std::sin(angle / 2));
                // Each turn is applied on top of the previous rotation and normalised to limit
                // drift.
                rotation = (turn * rotation).normalized();
            }
            if (kept) keys.setRotationKey(static_cast<int>(frame), rotation);
            break;
        }
        // Only the three track ids reach this function, so the default case handles scale keys.
        default: {
            const Vector scale = direction(data.vector());
            if (kept) keys.setScaleKey(static_cast<int>(frame), scale);
            break;
        }
        }
    }
}

} // namespace

// The single reader instance, listed in `model_readers.cpp`.
ThreeDSReader threeDSReader;

// An unreadable file gives null before any state is made; each call parses with its own
// `ThreeDSLoad`.
Mesh* ThreeDSReader::load(const std::string& file, const Transform& conversion, int flags) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(resolveFileName(file), bytes)) return nullptr;
    return ThreeDSLoad(bytes, conversion, flags).read();
}
