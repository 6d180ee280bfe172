#include "scene3d/loaders/e3d_reader.h"

#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "scene3d/animation/animator.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/materials/brush.h"
#include "scene3d/materials/texture.h"
#include "scene3d/meshes/mesh.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

E3DReader e3dReader;

namespace {

// Raised by the reading steps when the file cannot be what it claims: a chunk or field
// that runs past its parent, a string without its end, counts out of range, entities the
// tree cannot hold. The load then fails as a whole.
struct DamagedFile {};

const int formatVersion = 1;
const int maxTextureSlots = 8;
const int maxCoordSetSize = 4;
// Vertices name bones in a byte; 0xff ends the list.
const std::size_t maxBones = 254;

const int vertexNormals = 1, vertexColors = 2;
const int keyPosition = 1, keyScale = 2, keyRotation = 4;
const int textureCoordSet1 = 0x10000;

void refuseIf(bool damaged) {
    if (damaged) throw DamagedFile();
}

// Clamped to 0..1 first; a channel that is not a number counts as 0.
std::uint32_t colorByte(float channel) {
    if (!(channel > 0)) return 0;
    return static_cast<std::uint32_t>(std::min(channel, 1.0f) * 255);
}

// A TEXS entry as stored. Its texture is made, and its file looked up, when a brush first
// names it: an entry no brush names costs nothing but its bytes, where a look-up costs
// file system calls and a search of the texture cache (a damaged file can read a large
// chunk as thousands of entries).
struct TextureEntry {
    std::string file;
    int flags, blend;
    float xPos, yPos, xScale, yScale, rotation;
    std::optional<Texture> texture;
};

// One load: the file's bytes, the open chunks, the lists that indices refer to, and
// every entity made, so that a load that fails can take them all back.
class E3DLoad {
public:
    explicit E3DLoad(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
        ends_.push_back(bytes_.size());
    }
    E3DLoad(const E3DLoad&) = delete;
    E3DLoad& operator=(const E3DLoad&) = delete;

    // The root of the last top-level node; null for a file that is not EB3D, is of a
    // later version, or has no node. Throws DamagedFile.
    Mesh* read();
    // Ends the builds the load left open and deletes every entity it made, latest first
    // (children are made after their parents, so each goes before the one holding it).
    void discard();

private:
    std::size_t remaining() const { return ends_.back() - position_; }
    bool atEnd() const { return position_ == ends_.back(); }
    const std::uint8_t* take(std::size_t size);
    std::int32_t readInt();
    float readFloat();
    Vector readVector();
    Quat readQuat();
    std::string readString();
    // Reads a header and opens its chunk; gives the tag.
    std::string readChunkHeader();
    void leaveChunk();

    void readTextures();
    const Texture& textureOf(TextureEntry& entry);
    void readBrushes();
    Entity* readNode(Entity* parent, int depth);
    int readMesh(int& vertexFlags);
    int readVertices();
    void skipDroppedSets(int sets, int setSize);
    void readTriangles();
    void readBone();
    void readKeys(Animation& keys);
    int readAnim();

    template <typename Made> Made* make() {
        Made* entity = new Made;
        made_.push_back(entity);
        return entity;
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::vector<std::size_t> ends_;
    std::vector<TextureEntry> textures_;
    std::vector<Brush> brushes_;
    std::vector<Pivot*> bones_;
    std::vector<Entity*> made_;
    int openBuilds_ = 0;
};

const std::uint8_t* E3DLoad::take(std::size_t size) {
    refuseIf(size > remaining());
    const std::uint8_t* at = bytes_.data() + position_;
    position_ += size;
    return at;
}

std::int32_t E3DLoad::readInt() {
    std::int32_t value;
    std::memcpy(&value, take(sizeof value), sizeof value);
    return value;
}

float E3DLoad::readFloat() {
    float value;
    std::memcpy(&value, take(sizeof value), sizeof value);
    return value;
}

Vector E3DLoad::readVector() {
    const float x = readFloat(), y = readFloat(), z = readFloat();
    return {x, y, z};
}

Quat E3DLoad::readQuat() {
    const float w = readFloat(), x = readFloat(), y = readFloat(), z = readFloat();
    return {w, x, y, z};
}

std::string E3DLoad::readString() {
    const std::uint8_t* start = bytes_.data() + position_;
    const void* nul = std::memchr(start, 0, remaining());
    refuseIf(!nul);
    const std::size_t length = static_cast<const std::uint8_t*>(nul) - start;
    take(length + 1);
    return std::string(reinterpret_cast<const char*>(start), length);
}

// A length that is negative, or runs past the chunk holding this one, is refused: the
// next chunk would begin at or before this one, or outside its parent. A length of 0
// is an empty body (a bone without weights) and still moves on by the header.
std::string E3DLoad::readChunkHeader() {
    const std::uint8_t* tag = take(4);
    const std::int32_t length = readInt();
    refuseIf(length < 0 || static_cast<std::size_t>(length) > remaining());
    ends_.push_back(position_ + length);
    return std::string(reinterpret_cast<const char*>(tag), 4);
}

void E3DLoad::leaveChunk() {
    position_ = ends_.back();
    ends_.pop_back();
}

Mesh* E3DLoad::read() {
    refuseIf(remaining() < 12);
    if (readChunkHeader() != "EB3D" || readInt() > formatVersion) return nullptr;
    Entity* result = nullptr;
    while (!atEnd()) {
        const std::string tag = readChunkHeader();
        if (tag == "TEXS")
            readTextures();
        else if (tag == "BRUS")
            readBrushes();
        else if (tag == "NODE")
            result = readNode(nullptr, 1);
        leaveChunk();
    }
    return result ? result->getModel()->getMesh() : nullptr;
}

void E3DLoad::discard() {
    for (; openBuilds_ > 0; --openBuilds_) MeshLoader::end(nullptr);
    for (auto entity = made_.rbegin(); entity != made_.rend(); ++entity) delete *entity;
    made_.clear();
}

void E3DLoad::readTextures() {
    while (!atEnd()) {
        const std::string file = readString();
        const int flags = readInt();
        const int blend = readInt();
        const float xPos = readFloat(), yPos = readFloat();
        const float xScale = readFloat(), yScale = readFloat();
        const float rotation = readFloat();
        textures_.push_back({file, flags, blend, xPos, yPos, xScale, yScale, rotation, {}});
    }
}

// A file that cannot be loaded still takes its index, as an empty texture.
const Texture& E3DLoad::textureOf(TextureEntry& entry) {
    if (!entry.texture) {
        Texture texture(entry.file, entry.flags & 0xffff);
        texture.setBlend(entry.blend);
        if (entry.flags & textureCoordSet1) texture.setCoords(1);
        if (entry.xPos != 0 || entry.yPos != 0) texture.setPosition(entry.xPos, entry.yPos);
        if (entry.xScale != 1 || entry.yScale != 1) texture.setScale(entry.xScale, entry.yScale);
        if (entry.rotation != 0) texture.setRotation(entry.rotation);
        entry.texture = texture;
    }
    return *entry.texture;
}

void E3DLoad::readBrushes() {
    const int slots = readInt();
    refuseIf(slots < 0 || slots > maxTextureSlots);
    while (!atEnd()) {
        readString();
        const float red = readFloat(), green = readFloat(), blue = readFloat();
        const float alpha = readFloat();
        const float shininess = readFloat();
        const int blend = readInt();
        const int fx = readInt();
        Brush brush;
        brush.setColor(red, green, blue);
        brush.setAlpha(alpha);
        brush.setShininess(shininess);
        brush.setBlend(blend);
        brush.setFX(fx);
        for (int slot = 0; slot < slots; ++slot) {
            const int id = readInt();
            // A negative index leaves the slot empty, and so does one past the list.
            if (id >= 0 && static_cast<std::size_t>(id) < textures_.size())
                brush.setTexture(slot, textureOf(textures_[id]), 0);
        }
        brushes_.push_back(brush);
    }
}

// A node is one entity: its MESH or BONE chunk says which, and must come before anything
// else makes the entity (a child NODE makes a plain mesh); a second one is refused. depth
// counts the node's level, the top-level node's being 1.
Entity* E3DLoad::readNode(Entity* parent, int depth) {
    refuseIf(depth > maxModelDepth);
    const std::string name = readString();
    const Vector position = readVector();
    const Vector scale = readVector();
    const Quat rotation = readQuat();
    Entity* entity = nullptr;
    Mesh* mesh = nullptr;
    int vertexFlags = 0, meshBrush = -1, frames = 0;
    Animation keys;
    while (!atEnd()) {
        const std::string tag = readChunkHeader();
        if (tag == "MESH") {
            refuseIf(entity != nullptr);
            entity = mesh = make<Mesh>();
            meshBrush = readMesh(vertexFlags);
        } else if (tag == "BONE") {
            // A bone weighs on the mesh being built; at the top level there is none, so a
            // bone is never the root.
            refuseIf(entity != nullptr || openBuilds_ == 0 || bones_.size() >= maxBones);
            Pivot* bone = make<Pivot>();
            entity = bone;
            bones_.push_back(bone);
            readBone();
        } else if (tag == "KEYS") {
            readKeys(keys);
        } else if (tag == "ANIM") {
            frames = readAnim();
        } else if (tag == "NODE") {
            if (!entity) entity = make<Mesh>();
            readNode(entity, depth + 1);
        }
        leaveChunk();
    }
    if (!entity) entity = make<Mesh>();
    entity->setName(name);
    entity->setLocalPosition(position);
    entity->setLocalScale(scale);
    entity->setLocalRotation(rotation);
    SceneObject* object = entity->getObject();
    object->getKeys() = keys;
    if (mesh) {
        MeshLoader::end(mesh);
        --openBuilds_;
        if (!(vertexFlags & vertexNormals)) mesh->updateNormals();
        if (meshBrush >= 0 && static_cast<std::size_t>(meshBrush) < brushes_.size())
            mesh->setBrush(brushes_[meshBrush]);
    }
    if (mesh && !bones_.empty()) {
        std::vector<SceneObject*> objects{mesh};
        objects.insert(objects.end(), bones_.begin(), bones_.end());
        bones_.clear();
        mesh->setAnimator(new Animator(objects, frames));
        mesh->createBones();
    } else if (frames != 0) {
        object->setAnimator(new Animator(entity, frames));
    }
    if (parent) entity->setParent(parent);
    return entity;
}

// The build stays open until the node ends, so that its bones can weigh on it.
int E3DLoad::readMesh(int& vertexFlags) {
    const int brush = readInt();
    MeshLoader::begin();
    ++openBuilds_;
    while (!atEnd()) {
        const std::string tag = readChunkHeader();
        if (tag == "VRTS")
            vertexFlags = readVertices();
        else if (tag == "TRIS")
            readTriangles();
        leaveChunk();
    }
    return brush;
}

int E3DLoad::readVertices() {
    const int flags = readInt();
    const int sets = readInt();
    const int setSize = readInt();
    refuseIf(sets < 0 || setSize < 0 || setSize > maxCoordSetSize);
    while (!atEnd()) {
        Surface::Vertex vertex = MeshLoader::newVertex();
        const Vector position = readVector();
        vertex.coords[0] = position.x;
        vertex.coords[1] = position.y;
        vertex.coords[2] = position.z;
        if (flags & vertexNormals) {
            const Vector normal = readVector();
            vertex.normal[0] = normal.x;
            vertex.normal[1] = normal.y;
            vertex.normal[2] = normal.z;
        }
        if (flags & vertexColors) {
            const float red = readFloat(), green = readFloat(), blue = readFloat();
            const float alpha = readFloat();
            vertex.color = colorByte(alpha) << 24 | colorByte(red) << 16 | colorByte(green) << 8 |
                           colorByte(blue);
        }
        for (int set = 0; set < std::min(sets, 2); ++set) {
            float coords[maxCoordSetSize] = {};
            for (int i = 0; i < setSize; ++i) coords[i] = readFloat();
            vertex.texCoords[set][0] = coords[0];
            vertex.texCoords[set][1] = coords[1];
        }
        skipDroppedSets(sets, setSize);
        MeshLoader::addVertex(vertex);
    }
    return flags;
}

// The sets from the third on are skipped as one block: counted one by one, billions of
// empty sets would keep the load busy for hours.
void E3DLoad::skipDroppedSets(int sets, int setSize) {
    if (sets <= 2) return;
    const std::uint64_t bytes = std::uint64_t(sets - 2) * std::uint64_t(setSize) * sizeof(float);
    refuseIf(bytes > remaining());
    take(static_cast<std::size_t>(bytes));
}

// Triangles naming vertices the mesh does not have are dropped by the builder.
void E3DLoad::readTriangles() {
    const int id = readInt();
    const bool listed = id >= 0 && static_cast<std::size_t>(id) < brushes_.size();
    const Brush brush = listed ? brushes_[id] : Brush();
    while (!atEnd()) {
        const int v0 = readInt(), v1 = readInt(), v2 = readInt();
        MeshLoader::addTriangle(v0, v1, v2, brush);
    }
}

void E3DLoad::readBone() {
    const int bone = static_cast<int>(bones_.size());
    while (!atEnd()) {
        const int vertex = readInt();
        const float weight = readFloat();
        MeshLoader::addBoneWeight(vertex, weight, bone);
    }
}

void E3DLoad::readKeys(Animation& keys) {
    const int flags = readInt();
    while (!atEnd()) {
        const int frame = readInt();
        if (flags & keyPosition) keys.setPositionKey(frame, readVector());
        if (flags & keyScale) keys.setScaleKey(frame, readVector());
        if (flags & keyRotation) keys.setRotationKey(frame, readQuat());
    }
}

int E3DLoad::readAnim() {
    readInt();
    const int frames = readInt();
    readFloat();
    refuseIf(frames < 0);
    return frames;
}

} // namespace

Mesh* E3DReader::load(const std::string& file, const Transform&, int) {
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(resolveFileName(file), bytes)) return nullptr;
    E3DLoad load(std::move(bytes));
    try {
        Mesh* root = load.read();
        if (!root) load.discard();
        return root;
    } catch (const DamagedFile&) {
        load.discard();
        return nullptr;
    }
}
